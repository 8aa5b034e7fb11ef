/*
 * Puts text into a UI label and records the outcome in the trace. Show stores the string before it
 * touches the layout, because both the traced size and lines and the shrink test are read from
 * label.layout(). LanguageManager's set of words already reported keeps repeated calls from
 * logging the same warning.
 */
#include "ui/LabelText.h"

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/LanguageManager.h"

#include <cmath>

namespace Vorrel {

void LabelText::AddLayoutFields(engine::Label& label, nlohmann::json& fields) {
    const engine::TextLayout& layout = label.layout();
    // Two decimals keep the record short: 23.4567 is stored as 23.46.
    fields["size"] = std::round(double(layout.fittedSize()) * 100.0) / 100.0;
    nlohmann::json lines = nlohmann::json::array();
    std::string line;
    for (size_t i = 0; i < layout.lines().size(); ++i) {
        line.clear();
        layout.AppendLineText(i, line);
        lines.push_back(line);
    }
    fields["lines"] = std::move(lines);
}

void LabelText::Show(engine::Label& label, std::string text, int id, const nlohmann::json& more) {
    label.text = std::move(text);
    nlohmann::json fields{{"id", id}, {"text", label.text}};
    // The caller's fields go in before size and lines, so a caller key with one of those names is
    // overwritten for a boxed label.
    if (more.is_object()) fields.update(more);
    // A label outside any layout (no RectTransform) has no box to fit yet.
    const bool boxed = label.GetComponent<engine::RectTransform>() != nullptr;
    if (boxed) AddLayoutFields(label, fields);
    const std::string& name = label.gameObject().name;
    engine::Engine::Instance->trace().Record("text", name, fields);
    if (!boxed || !label.layout().shrankWord()) return;
    LanguageManager* languages = LanguageManager::Instance;
    // Without a manager this test is skipped, so each call that shrinks a word warns, naming the
    // language "?".
    if (languages && !languages->FirstUnfitWord(id, name)) return;
    const std::string language(languages ? languages->languageInUse() : std::string_view("?"));
    engine::Log::Warning("content: a word of text id " + std::to_string(id) + " (" + language +
                         ") is wider than the label \"" + name + "\" at its smallest size " +
                         std::to_string(int(std::lround(label.minSize > 0.0f ? label.minSize : label.maxSize))) +
                         "; it is shown smaller, at " +
                         std::to_string(int(std::lround(label.layout().fittedSize()))) +
                         " (shorten the text or widen the label)");
}

}  // namespace Vorrel
