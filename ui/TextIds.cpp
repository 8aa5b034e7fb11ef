/*
 * Forwards text lookup and placeholder filling to LanguageManager, so callers depend on ids and
 * not on the table's owner.
 */
#include "ui/TextIds.h"

#include "ui/LanguageManager.h"

namespace Vorrel {

std::string TextIds::Text(int id) { return LanguageManager::GetText(id); }

std::string TextIds::Format(std::string_view format, std::string_view arg0) {
    return LanguageManager::Format(format, arg0);
}

}  // namespace Vorrel
