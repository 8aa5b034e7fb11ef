// Fuzz target: the command line. The input is split at NUL bytes into arguments; parsing gives
// options or one error line, never a crash, and accepted values stay in their ranges.

#include "FuzzCheck.h"
#include "app/Options.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"tunnix"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Options o;
    std::string error;
    if (!ParseOptions(int(args.size()), argv.data(), o, error)) {
        FUZZ_CHECK(error.rfind("option ", 0) == 0 || error.rfind("unknown option ", 0) == 0, "a refusal names the option");
        return 0;
    }
    FUZZ_CHECK(o.width >= 16 && o.width <= 8192 && o.height >= 16 && o.height <= 8192, "the size is in range");
    FUZZ_CHECK(!o.frames || *o.frames >= 0, "frames are not negative");
    for (const Options::Screenshot& s : o.screenshots) FUZZ_CHECK(s.frame >= 1, "screenshot frames count from 1");
    return 0;
}
