#pragma once
// LabelText: how the game puts a localised text into a UI label. The label lays the text out at
// once (best fit: the size it fits at, lines broken only between words), and the result is one
// trace record, kind "text", named after the label's object: {id, text, size, lines}, `size` the
// size chosen and `lines` the laid-out lines as strings (a label without a RectTransform has no
// box yet: {id, text} only), with the caller's own fields beside them (the start screen's hint
// adds the tutorial it goes with). A word too wide for the label even at
// its smallest size is shrunk further by the layout and logged here once per (text id, language,
// label) as a content warning.

#include "engine/ui/Label.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Vorrel {

class LabelText {
public:
    /// Writes `text` (text id `id`) into `label`, lays it out and traces it (see above), with
    /// the fields of `more` (an object) added to the record.
    static void Show(engine::Label& label, std::string text, int id, const nlohmann::json& more = {});
    /// The trace fields of `label`'s current layout: {"size", "lines"}.
    static void AddLayoutFields(engine::Label& label, nlohmann::json& fields);
};

}  // namespace Vorrel
