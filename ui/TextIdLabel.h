#pragma once
// TextIdLabel: writes the text of one text id (TextIds::Text) into a label when it is created,
// so laid-out labels show the language in use instead of the wording typed in the layout.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace Vorrel {

class TextIdLabel : public engine::Component {
public:
    /// The text id to show (not `id`: content files use that key for the component itself).
    int textId = 0;
    /// Every "_" in the text becomes a line break (how a table cell carries line breaks).
    bool isReplaceUnderscores = false;
    /// The label to write; empty: the first label on this object or its children.
    engine::Ref<engine::Label> txt;

    /// Writes the text now (Awake does it once).
    void Apply();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override { Apply(); }
};

}  // namespace Vorrel
