/*
 * Looks up one localised string by id and copies it into a label as the component wakes. Apply can
 * be called again later to write the text afresh.
 */
#include "ui/TextIdLabel.h"

#include "engine/scene/GameObject.h"
#include "ui/TextIds.h"

#include <algorithm>

namespace Vorrel {

const engine::FieldTable& TextIdLabel::Fields() {
    using F = engine::FieldsOf<TextIdLabel>;
    static const engine::FieldTable table = F::Table({
        F::Member<&TextIdLabel::textId>("textId"),
        F::Member<&TextIdLabel::isReplaceUnderscores>("isReplaceUnderscores"),
        F::Member<&TextIdLabel::txt>("txt"),
    });
    return table;
}

void TextIdLabel::Apply() {
    // The found label is kept in txt, so later calls skip the search.
    if (!txt) txt = GetComponentInChildren<engine::Label>(true);
    if (!txt) return;
    std::string s = TextIds::Text(textId);
    if (isReplaceUnderscores) std::replace(s.begin(), s.end(), '_', '\n');
    txt->text = std::move(s);
}

}  // namespace Vorrel
