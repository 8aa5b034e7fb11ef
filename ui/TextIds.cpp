#include "ui/TextIds.h"

#include "engine/platform/Log.h"

#include <array>
#include <utility>

namespace Vorrel {

namespace {
// English, by text id.
constexpr std::array<std::pair<int, const char*>, 6> kEnglish{{
    {TextIds::TapToPlay, "TAP TO PLAY"},
    {TextIds::EndCaptionVictory, "Level complete!"},
    {TextIds::EndCaptionDefeat, "Don't give up!"},
    {TextIds::EndTitleVictory, "AWESOME!"},
    {TextIds::EndTitleDefeat, "OOPS!"},
    {TextIds::WorldLabel, "WORLD {0}"},
}};
}  // namespace

std::string TextIds::Text(int id) {
    for (const auto& [key, text] : kEnglish)
        if (key == id) return text;
    engine::Log::Error("no text with id " + std::to_string(id) + " in the localisation table; the label stays empty");
    return {};
}

std::string TextIds::Format(std::string_view format, std::string_view arg0) {
    std::string out;
    out.reserve(format.size() + arg0.size());
    for (size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += arg0;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

}  // namespace Vorrel
