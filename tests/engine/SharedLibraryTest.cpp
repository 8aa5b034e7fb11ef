#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <string>

using engine::SharedLibrary;

namespace {

// The C maths library stands in for an optional library: every run of the tests has it.
struct MathTable {
    double (*cos)(double) = nullptr;
    double (*tunnix_no_such_function)(double) = nullptr;
};

}  // namespace

// What a run that lacks a library, or has one too old, is told, and that it is told the same
// thing every time without the loader or the lookups running again.
TEST(SharedLibrary, OpenNamesWhatIsMissingAndGivesTheFirstAnswerAfter) {
    struct Case {
        const char* soname;
        bool askForMissing;
        bool opens;
        const char* errorHas;
    } cases[] = {
        {"libm.so.6", false, true, ""},
        {"libm.so.6", true, false, "libm.so.6 has no function tunnix_no_such_function"},
        {"libtunnix-not-installed.so.9", false, false, "cannot load libtunnix-not-installed.so.9 ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soname) + (c.askForMissing ? " with a missing function" : ""));
        SharedLibrary library(c.soname);
        MathTable table;
        int fills = 0;
        auto fill = [&](SharedLibrary& l) -> const char* {
            ++fills;
            TUNNIX_LIBRARY_FIND(l, table, cos)
            if (c.askForMissing) {
                TUNNIX_LIBRARY_FIND(l, table, tunnix_no_such_function)
            }
            return nullptr;
        };
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::string error;
            EXPECT_EQ(library.Open(fill, error), c.opens);
            if (c.opens) {
                EXPECT_EQ(error, "");
                ASSERT_NE(table.cos, nullptr);
                EXPECT_DOUBLE_EQ(table.cos(0.0), 1.0);
            } else {
                EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
            }
        }
        EXPECT_EQ(fills, c.soname == std::string("libm.so.6") ? 1 : 0) << "looked up once, only when it loaded";
    }
}
