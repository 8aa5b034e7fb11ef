// Where tunnix finds its content: every place present or missing, in order, and the error that
// names them all when none holds.

#include "app/ContentLocation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// An executable's surroundings: PREFIX/bin is its folder; each place can be made to hold content.
struct Tree {
    TempDir tmp;
    std::string bin = tmp / "prefix/bin";
    std::string installed = tmp / "prefix/share/tunnix/content";
    std::string beside = tmp / "prefix/bin/content";
    std::string source = tmp / "src/content";
    std::string option = tmp / "mine";
    std::string environment = tmp / "env";
    std::string marker = bin + "/" + kSourceContentMarker;

    Tree() { fs::create_directories(bin); }
    void Hold(const std::string& folder) const {
        fs::create_directories(folder + "/scenes");
        std::ofstream(folder + "/scenes/build.json") << R"(["boot"])";
    }
    void Mark(const std::string& folder) const { std::ofstream(marker) << folder << "\n"; }
};

}  // namespace

TEST(ContentLocation, TheFirstPlaceThatHoldsContentWins) {
    enum Place { Option, Environment, Installed, Beside, Marked };
    struct Case {
        const char* what;
        std::vector<Place> given;    // places named (option, environment) or holding content
        Place expected;
    } cases[] = {
        {"--content before everything", {Option, Environment, Installed, Beside, Marked}, Option},
        {"the environment before the searched places", {Environment, Installed, Beside, Marked}, Environment},
        {"an installed tree before a copy beside the executable", {Installed, Beside, Marked}, Installed},
        {"content beside the executable before the build tree", {Beside, Marked}, Beside},
        {"a build tree's marker last", {Marked}, Marked},
    };
    for (const Case& c : cases) {
        Tree t;
        ContentSearch search{"", "", t.bin};
        for (Place p : c.given) {
            if (p == Option) search.option = t.option;
            if (p == Environment) search.environment = t.environment;
            if (p == Marked) t.Mark(t.source);
            t.Hold(p == Option ? t.option : p == Environment ? t.environment : p == Installed ? t.installed
                   : p == Beside ? t.beside : t.source);
        }
        const std::string want[] = {t.option, t.environment, t.installed, t.beside, t.source};
        ContentLocation found = FindContent(search);
        EXPECT_EQ(found.folder, want[c.expected]) << c.what;
        EXPECT_EQ(found.error, "") << c.what;
    }
}

TEST(ContentLocation, NothingFoundNamesEveryPlaceAndWhy) {
    Tree t;
    fs::create_directories(t.beside);  // a folder, but not content
    t.Mark(t.source);                   // the marker names sources that are gone
    ContentLocation none = FindContent({"", "", t.bin});
    EXPECT_FALSE(none.found());
    EXPECT_EQ(none.error,
              "no content folder found (one that holds scenes/build.json); looked at, in order:\n"
              "  --content: not given\n"
              "  TUNNIX_CONTENT: not set\n"
              "  " + t.installed + ": no such folder\n"
              "  " + t.beside + ": no scenes/build.json in it\n"
              "  " + t.source + " (named by " + t.marker + "): no such folder\n"
              "name the folder with --content DIR or TUNNIX_CONTENT=DIR");

    fs::remove(t.marker);
    EXPECT_NE(FindContent({"", "", t.bin}).error.find("  " + t.marker + " (written by a build): no such file\n"),
              std::string::npos);
    EXPECT_NE(FindContent({"", "", ""}).error.find("the executable's folder: unknown"), std::string::npos);
}

TEST(ContentLocation, AFolderTheUserNamedIsFinal) {
    Tree t;
    t.Hold(t.installed);  // would be found if the search went on
    ContentLocation option = FindContent({t.option, "", t.bin});
    EXPECT_FALSE(option.found());
    EXPECT_EQ(option.error, "--content names " + t.option + ", which is not a folder");
    ContentLocation env = FindContent({"", t.environment, t.bin});
    EXPECT_EQ(env.error, "TUNNIX_CONTENT names " + t.environment + ", which is not a folder");
    // A folder without a build list is still the one asked for: loading it reports what is missing.
    fs::create_directories(t.option);
    EXPECT_EQ(FindContent({t.option, t.environment, t.bin}).folder, t.option);
}
