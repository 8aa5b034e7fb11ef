#pragma once
// LanguageClient: writes one text of the localisation table into a label before the first frame.
// The text id is the field `textId` in content (the key `id` names the component itself there).
//
// Lifecycle:
//   Start  text = LanguageManager::GetText(id), every "_" made a line break when
//          isReplaceUnderscores; empty label fields are filled with the first active label on
//          this object or its children; the text goes to `txt`, then to `richTxt`, and to the
//          trace (kind "text", the object's name, id and text). Once only: a later language
//          change does not rewrite it.

#include "engine/content/FieldTable.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace Vorrel {

class LanguageClient : public engine::Component {
public:
    /// The text id to show.
    int32_t id = 0;
    /// Every "_" of the text becomes a line break (how a cell carries line breaks).
    bool isReplaceUnderscores = false;
    /// The UI label to write; empty: found on this object or its children.
    engine::Ref<engine::Label> txt;
    /// The world-space label to write; empty: found likewise.
    engine::Ref<engine::WorldText> richTxt;

    static const engine::FieldTable& Fields();

protected:
    void Start() override;
};

}  // namespace Vorrel
