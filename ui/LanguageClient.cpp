/*
 * Fetches one localised text at start and hands it to the labels. The lookup goes through
 * LanguageManager::Instance, so a manager must have run its Awake by then, or the text is empty
 * and an error is logged.
 */
#include "ui/LanguageClient.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/LabelText.h"
#include "ui/LanguageManager.h"

#include <algorithm>

namespace Vorrel {

const engine::FieldTable& LanguageClient::Fields() {
    using F = engine::FieldsOf<LanguageClient>;
    static const engine::FieldTable table = F::Table({
        F::Member<&LanguageClient::id>("textId"),
        F::Member<&LanguageClient::isReplaceUnderscores>("isReplaceUnderscores"),
        F::Member<&LanguageClient::txt>("txt"),
        F::Member<&LanguageClient::richTxt>("richTxt"),
    });
    return table;
}

void LanguageClient::Start() {
    std::string s = LanguageManager::GetText(id);
    if (isReplaceUnderscores) std::replace(s.begin(), s.end(), '_', '\n');
    if (!txt) txt = GetComponentInChildren<engine::Label>();
    if (!richTxt) richTxt = GetComponentInChildren<engine::WorldText>();
    // The world label copies the string first, because the UI label's call below moves it away.
    if (richTxt) richTxt->text = s;
    if (txt) LabelText::Show(*txt, std::move(s), id);
    else engine::Engine::Instance->trace().Record("text", gameObject().name, {{"id", id}, {"text", s}});
}

}  // namespace Vorrel
