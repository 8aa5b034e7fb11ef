// A face that does not open (empty, cut short, not a font, too large, a folder, a pipe, missing)
// is named by the check for what it is, and in the game the text it was asked for takes the next
// face of the fallback list instead of turning into boxes.

#include "engine/content/AssetCache.h"
#include "engine/scene/Engine.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace engine;

namespace {

const std::string kDejaVu = TUNNIX_SOURCE_DIR "/content/fonts/DejaVuSans.ttf";

struct BrokenFace {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* cause;
    bool aFile = true;  // else not an asset at all: the fallback list's load refuses a path to it
};

std::vector<BrokenFace> BrokenFaces() {
    return {
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::binary); }, "not a font file with outlines"},
        {"cut short",
         [](const std::string& p) {
             const std::string whole = ReadFile(kDejaVu);
             std::ofstream(p, std::ios::binary) << whole.substr(0, whole.size() * 19 / 20);
         },
         "is the file cut short?"},
        {"a picture",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << std::string(64, '\0'); },
         "not a font file with outlines"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "it is a directory, not a file", false},
        {"missing", [](const std::string&) {}, "there is no such file", false},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is a pipe, not a file", false},
        {"past the size cap",  // sparse: nothing is written
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << "true";
             std::filesystem::resize_file(p, AssetCache::maxFileBytes + 1);
         },
         "more than the 64 MB such a file may have"},
    };
}

}  // namespace

TEST(FontFile, TheCheckNamesWhatIsWrongWithAFace) {
    EXPECT_EQ(FontFace::Check(kDejaVu), "") << "the shipped face is fine";
    for (const BrokenFace& b : BrokenFaces()) {
        TempDir dir;
        b.make(dir / "Broken.ttf");
        const std::string why = FontFace::Check(dir / "Broken.ttf");
        EXPECT_NE(why.find(b.cause), std::string::npos) << b.what << ": " << why;
    }
}

TEST(FontFile, ALabelsFaceThatDoesNotOpenFallsBackToTheNextFace) {
    for (const BrokenFace& b : BrokenFaces()) {
        if (!b.aFile) continue;
        TempDir dir;
        std::filesystem::create_directories(dir / "content/fonts");
        std::filesystem::copy_file(kDejaVu, dir / "content/fonts/DejaVuSans.ttf");
        b.make(dir / "content/fonts/Broken.ttf");
        dir.Write("content/fonts/Fallback.json",
                  R"({"type": "FontFallback", "faces": ["fonts/Broken.ttf", "fonts/DejaVuSans.ttf"]})");
        Engine e;
        std::vector<std::string> errors;
        e.log().echoProblems = false;
        e.log().AddListener([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
        e.Module<AssetCache>().SetRoot(dir / "content");
        Font& f = e.Module<FontLibrary>().Get("fonts/Broken.ttf");
        EXPECT_FALSE(f.isPlaceholder()) << b.what << ": its text takes the fallback face, not boxes";
        ASSERT_EQ(f.faceCount(), 1u) << b.what;
        EXPECT_EQ(f.FaceFor(U'A', -1), 0) << b.what;
        ASSERT_EQ(errors.size(), 1u) << b.what << ": said once";
        EXPECT_NE(errors[0].find("fonts/Broken.ttf"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(b.cause), std::string::npos) << errors[0];
    }
}
