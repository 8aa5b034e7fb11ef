// Fuzz target: the save file. Any bytes are a record or "not a record", never a crash; a record
// written out and read back is the same record.

#include "FuzzCheck.h"
#include "core/SaveContainer.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Vorrel::SaveContainer;

// NaN differs from itself under ==, so a duration read as NaN would look changed after the round
// trip; two NaNs count as the same here.
bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Compares field by field, so a field added to the record escapes the round-trip check until it is
// listed here too.
bool Same(const SaveContainer& a, const SaveContainer& b) {
    return a.appVersion == b.appVersion && a.noads == b.noads && a.isGdprAccepted == b.isGdprAccepted &&
           a.listenToGdprEvent == b.listenToGdprEvent && a.isFirstLaunch == b.isFirstLaunch &&
           a.settings.isVibrationsOn == b.settings.isVibrationsOn && a.settings.isSoundsOn == b.settings.isSoundsOn &&
           a.progression.highScore == b.progression.highScore && a.progression.coins == b.progression.coins &&
           a.progression.level == b.progression.level &&
           SameFloat(a.progression.levelDuration, b.progression.levelDuration);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveContainer first;
    std::vector<std::string> warnings;
    std::string error;
    if (SaveContainer::FromXml(std::string(reinterpret_cast<const char*>(data), size), first, warnings, error) !=
        SaveContainer::ReadResult::Ok) {
        FUZZ_CHECK(!error.empty(), "a refusal says why");
        return 0;
    }
    // A fresh record: a value that ToXml leaves out shows as a default here instead of being
    // masked by what the first read filled in.
    SaveContainer second;
    // The first read may have left warnings about odd input; they must go, or the check below
    // would blame the second read.
    warnings.clear();
    FUZZ_CHECK(SaveContainer::FromXml(first.ToXml(), second, warnings, error) == SaveContainer::ReadResult::Ok,
               "a written record reads back");
    FUZZ_CHECK(warnings.empty(), "a written record reads back without warnings");
    FUZZ_CHECK(Same(first, second), "a record survives a save and a load");
    return 0;
}
