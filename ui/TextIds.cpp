/*
 * Picks the hint id for a tutorial and passes text lookup and formatting on to LanguageManager.
 */
#include "ui/TextIds.h"

#include "ui/LanguageManager.h"

namespace Vorrel {

int TextIds::HintFor(eTutoOnScreen tuto) {
    switch (tuto) {
        case eTutoOnScreen::TapHold: return HintHold;
        case eTutoOnScreen::TapSwerve: return HintSwerve;
        // A tutorial without a case of its own also lands here, so callers get a usable id.
        default: return HintSlide;
    }
}

std::string TextIds::Text(int id) { return LanguageManager::GetText(id); }

std::string TextIds::Format(std::string_view format, std::string_view arg0) {
    return LanguageManager::Format(format, arg0);
}

}  // namespace Vorrel
