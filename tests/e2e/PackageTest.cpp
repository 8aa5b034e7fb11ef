// tunnix as it ships: the manual page agrees with --help, the Debian package holds the installed
// tree and runs from wherever it is unpacked, the AppStream data validates, and a copied
// executable finds content beside it or says where it looked.

#include "RunTunnix.h"
#include "app/ContentLocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace fs = std::filesystem;

namespace {

/// Runs `command` through the shell with stdout and stderr captured together.
RunResult Shell(const std::string& command) {
    // The redirections are appended to the command string, so they cover a single command; in a
    // pipeline or a list they would bind to the last part alone. Reading from /dev/null keeps a
    // tool that asks a question from holding the test.
    TempDir tmp;
    int status = std::system((command + " >" + ShellQuote(tmp / "out") + " 2>&1 </dev/null").c_str());
    RunResult r;
    // -1 lies outside the 0 to 255 a process can exit with, so a shell that was killed or never
    // started can't pass for an ordinary exit code.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(tmp / "out");
    return r;
}

// `command -v` finds a program without running it and exits non-zero when there is none. The name
// goes in unquoted, so it must be a plain word.
bool HasTool(const std::string& name) { return Shell("command -v " + name).code == 0; }

// Line ends are dropped, and a final newline adds no empty last line; empty text gives an empty
// list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// "  --frames N            run N frames..." -> "--frames N"
std::vector<std::string> HelpEntries(const std::string& help) {
    std::vector<std::string> entries;
    // An entry runs from the first dash to the next pair of spaces. In "  --frames N
    // run" that pair is at index 12, so substr(2, 10) gives "--frames N". A line without such a
    // pair is taken to its end, because npos - 2 is still longer than the line.
    for (const std::string& line : Lines(help))
        if (line.rfind("  -", 0) == 0) entries.push_back(line.substr(2, line.find("  ", 2) - 2));
    return entries;
}

/// ".TP\n\fB\-\-frames\fR \fIN\fR" -> "--frames N", for the entries of the OPTIONS section.
std::vector<std::string> ManualEntries(const std::string& page) {
    std::vector<std::string> entries;
    std::vector<std::string> lines = Lines(page);
    auto options = std::find(lines.begin(), lines.end(), ".SH OPTIONS");
    // Without an OPTIONS heading the search gives end() and the result is empty. The it + 1 test
    // protects the read of the line after .TP below.
    for (auto it = options; it != lines.end() && it + 1 != lines.end(); ++it) {
        // The OPTIONS heading itself starts with .SH, so it must not count as the next section.
        if (it != options && it->rfind(".SH", 0) == 0) break;
        if (*it != ".TP") continue;
        // Removing the font switches turns "\fB\-\-frames\fR \fIN\fR" into "\-\-frames N"; the
        // next replacement turns each escaped dash into a plain one, the form HelpEntries returns.
        std::string plain = std::regex_replace(*(it + 1), std::regex(R"(\\f[BIR])"), "");
        entries.push_back(std::regex_replace(plain, std::regex(R"(\\-)"), "-"));
    }
    return entries;
}

std::string Version() {
    std::string out = RunTunnix({"--version"}).out;  // "tunnix 0.1.0\n"
    // Seven characters of "tunnix " in front and one newline behind are cut: 13 characters less 8
    // leave the 5 of "0.1.0". Output shorter than seven characters makes substr throw.
    return out.substr(7, out.size() - 8);
}

}  // namespace

TEST(Package, ManualPageAndHelpListTheSameOptions) {
    std::vector<std::string> help = HelpEntries(RunTunnix({"--help"}).out);
    std::vector<std::string> manual = ManualEntries(ReadFile(TUNNIX_MANPAGE));
    // Two empty lists would compare equal, so a floor on the count and one known entry show that
    // the parsing found something before the lists are compared.
    ASSERT_GE(help.size(), 10u);
    EXPECT_NE(std::find(help.begin(), help.end(), "--frames N"), help.end());
    EXPECT_EQ(manual, help) << "every option of --help has an entry in tunnix.6, with the same value, in order";
    // rfind from position 0 that returns 0 is a prefix test: the title line must open the page.
    EXPECT_EQ(ReadFile(TUNNIX_MANPAGE).rfind(".TH TUNNIX 6 \"\" \"tunnix " + Version() + "\"", 0), 0u);
}

// The manual page's EXIT STATUS is written from the named codes: every number once, in order,
// with its meaning, and nothing else in that section.
TEST(Package, ManualPageListsEveryExitCodeOfTheTable) {
    std::vector<std::string> lines = Lines(ReadFile(TUNNIX_MANPAGE));
    auto status = std::find(lines.begin(), lines.end(), ".SH EXIT STATUS");
    ASSERT_NE(status, lines.end());
    std::vector<std::string> codes;
    for (auto it = status + 1; it != lines.end() && it->rfind(".SH", 0) != 0; ++it)
        if (it->rfind(".B ", 0) == 0) codes.push_back(it->substr(3));
    std::vector<std::string> want;
    // Rows that share a number are merged only when they are neighbours, so the table has to keep
    // equal codes together; a number that came back later would be listed twice and fail the fixed
    // list below.
    for (const ExitCodeRow& row : ExitCodeTable())
        if (want.empty() || want.back() != std::to_string(Code(row.code))) want.push_back(std::to_string(Code(row.code)));
    EXPECT_EQ(codes, want);
    // The page and the table could change together and still agree; this list pins the numbers
    // themselves.
    EXPECT_EQ(want, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    const std::string page = ReadFile(TUNNIX_MANPAGE);
    EXPECT_NE(page.find(".B 7\n\\fB\\-\\-autoplay\\fR met a level it cannot play"), std::string::npos) << page;
    EXPECT_NE(page.find(".B 6\nwith \\fB\\-\\-solve\\fR: the search met too many positions to give a verdict; with "
                        "\\fB\\-\\-generate\\fR: the asked ranges cannot be met\n"),
              std::string::npos)
        << "the meanings that share a number stand in its one entry\n" << page;
}

TEST(Package, DesktopEntryAndAppStreamDataValidate) {
    const std::string dir = std::string(TUNNIX_SOURCE_DIR) + "/packaging/";
    EXPECT_NE(ReadFile(dir + "tunnix.metainfo.xml").find("<release version=\"" + Version() + "\""), std::string::npos)
        << "the newest release in the AppStream data is the project's version";
    struct Check {
        const char* tool;
        const char* debianPackage;
        std::string command;
    } checks[] = {
        {"appstreamcli", "appstream", "appstreamcli validate --no-net " + ShellQuote(dir + "tunnix.metainfo.xml")},
        {"desktop-file-validate", "desktop-file-utils", "desktop-file-validate " + ShellQuote(dir + "tunnix.desktop")},
    };
    // Each tool is optional on its own; the test counts as skipped only when neither ran, and the
    // version check above has been made by then.
    int ran = 0;
    for (const Check& c : checks) {
        if (!HasTool(c.tool)) continue;
        RunResult r = Shell(c.command);
        EXPECT_EQ(r.code, 0) << c.command << "\n" << r.out;
        // A warning fails the test even when the tool exits with 0.
        EXPECT_EQ(r.out.find("W: "), std::string::npos) << r.out;
        ++ran;
    }
    if (ran == 0) GTEST_SKIP() << "neither appstreamcli (appstream) nor desktop-file-validate (desktop-file-utils) is installed";
}

TEST(Package, DebianPackageHoldsTheGameAndRunsWhereverItIsUnpacked) {
    if (!HasTool("dpkg-deb") || !HasTool("cpack"))
        GTEST_SKIP() << "dpkg-deb or cpack is not installed (Debian packages dpkg, cmake)";
    TempDir tmp;
    RunResult built = Shell("cpack -G DEB --config " + ShellQuote(std::string(TUNNIX_BINARY_DIR) + "/CPackConfig.cmake") +
                            " -B " + ShellQuote(tmp / "out"));
    ASSERT_EQ(built.code, 0) << built.out;
    // dpkg ends its answer with a newline, which is cut below; on amd64 version 0.1.0 gives
    // out/tunnix_0.1.0_amd64.deb.
    const std::string arch = Shell("dpkg --print-architecture").out;
    const std::string deb = tmp / ("out/tunnix_" + Version() + "_" + arch.substr(0, arch.find('\n')) + ".deb");
    ASSERT_TRUE(fs::exists(deb)) << built.out;

    RunResult control = Shell("dpkg-deb --field " + ShellQuote(deb) + " Package Version Section Depends");
    EXPECT_NE(control.out.find("Package: tunnix\n"), std::string::npos) << control.out;
    EXPECT_NE(control.out.find("Version: " + Version() + "\n"), std::string::npos) << control.out;
    EXPECT_NE(control.out.find("Section: games\n"), std::string::npos) << control.out;
    // The pattern fixes the order of these packages at the head of Depends but leaves their
    // minimum versions and the ICU number open, since those vary with the system that builds the
    // package.
    EXPECT_TRUE(std::regex_search(control.out, std::regex("Depends: libgl1, libegl1, libsdl2-2\\.0-0 \\(>= [0-9.]+\\), "
                                                          "libfreetype6 \\(>= [0-9.]+\\), libharfbuzz0b \\(>= [0-9.]+\\), "
                                                          "libicu[0-9]+, ")))
        << "loaded at run time:\n" << control.out;
    for (const char* linked : {"libbullet", "libstdc++6", "libc6"})
        EXPECT_NE(control.out.find(linked), std::string::npos) << linked << " is linked:\n" << control.out;
    for (const char* archived : {"zlib1g", "libpugixml"})
        EXPECT_EQ(control.out.find(archived), std::string::npos) << archived << " is linked from its archive:\n" << control.out;

    RunResult contents = Shell("dpkg-deb --contents " + ShellQuote(deb));
    // The space before and the newline after each path make the match cover the whole name, so a
    // longer path that merely contains it doesn't count.
    for (const char* file : {"./usr/games/tunnix", "./usr/share/tunnix/content/scenes/build.json",
                             "./usr/share/applications/tunnix.desktop", "./usr/share/metainfo/tunnix.metainfo.xml",
                             "./usr/share/icons/hicolor/48x48/apps/tunnix.png",
                             "./usr/share/icons/hicolor/128x128/apps/tunnix.png",
                             "./usr/share/icons/hicolor/256x256/apps/tunnix.png", "./usr/share/man/man6/tunnix.6.gz",
                             "./usr/share/doc/tunnix/copyright", "./usr/share/doc/tunnix/changelog.gz"})
        EXPECT_NE(contents.out.find(std::string(" ") + file + "\n"), std::string::npos) << file;
    EXPECT_EQ(contents.out.find(kSourceContentMarker), std::string::npos) << "the build tree's marker stays out";
    // What the build generates into its content folder (font subsets) ships with the content.
    const fs::path generated = fs::path(TUNNIX_BINARY_DIR) / "content";
    // With an error code the iterator of a missing folder equals the end, so a build that
    // generated nothing passes through the loop without throwing.
    std::error_code ec;
    for (const auto& f : fs::recursive_directory_iterator(generated, ec)) {
        if (!f.is_regular_file()) continue;
        const std::string file = "./usr/share/tunnix/content/" + fs::relative(f.path(), generated).string();
        EXPECT_NE(contents.out.find(" " + file + "\n"), std::string::npos) << file;
    }

    // Unpacked into a root of its own, and that tree moved again: both find their content.
    ASSERT_EQ(Shell("dpkg-deb -x " + ShellQuote(deb) + " " + ShellQuote(tmp / "root")).code, 0);
    // TUNNIX_CONTENT is removed from the environment, or a value set on the test machine could
    // supply the content and hide a failed search.
    auto runs = [&](const std::string& exe) {
        RunResult run = Shell("env -u TUNNIX_CONTENT " + ShellQuote(exe) + " --headless --frames 60 --data-dir " +
                              ShellQuote(tmp / "data"));
        EXPECT_EQ(run.code, 0) << exe << ":\n" << run.out;
    };
    runs(tmp / "root/usr/games/tunnix");
    // rename doesn't create parent folders. After it the old usr path is gone and the folder has a
    // new name, so a path remembered from the first place would fail.
    fs::create_directories(tmp / "moved");
    fs::rename(tmp / "root/usr", tmp / "moved/prefix");
    runs(tmp / "moved/prefix/games/tunnix");

    // A plain return, not a skip, lets the checks already made count as a pass.
    if (!HasTool("lintian")) {
        std::printf("lintian is not installed; the package was not linted\n");
        return;
    }
    RunResult lint = Shell("lintian --fail-on error " + ShellQuote(deb));
    EXPECT_EQ(lint.code, 0) << lint.out;
    // The pattern accepts "E: " only at the start of the output or of a line, so the same letters
    // inside a message don't match.
    EXPECT_FALSE(std::regex_search(lint.out, std::regex("(^|\n)E: "))) << lint.out;
}

TEST(Package, ACopiedExecutableUsesContentBesideItOrNamesEveryPlaceItLooked) {
    TempDir tmp;
    fs::create_directories(tmp / "game");
    fs::copy_file(TUNNIX_EXE, tmp / "game/tunnix");
    // Sets read, write and execute for the owner, so the copy can be run whatever mode it came
    // with.
    fs::permissions(tmp / "game/tunnix", fs::perms::owner_all);
    const std::string run = "env -u TUNNIX_CONTENT " + ShellQuote(tmp / "game/tunnix") + " --headless --frames 5 --data-dir " +
                            ShellQuote(tmp / "data");
    // Nothing but the executable is in the folder yet. It stands in game, so the two places
    // expected in the message are ../share/tunnix/content and content, both seen from there.
    RunResult lost = Shell(run);
    EXPECT_EQ(lost.code, 3);
    EXPECT_EQ(lost.out.rfind("tunnix: no content folder found", 0), 0u) << lost.out;
    EXPECT_NE(lost.out.find(tmp / "share/tunnix/content: no such folder"), std::string::npos) << lost.out;
    EXPECT_NE(lost.out.find(tmp / "game/content: no such folder"), std::string::npos) << lost.out;

    // The same command is run again afterwards, so the content folder is the one thing that can
    // turn exit code 3 into 0.
    fs::copy(std::string(TUNNIX_SOURCE_DIR) + "/content", tmp / "game/content", fs::copy_options::recursive);
    RunResult found = Shell(run);
    EXPECT_EQ(found.code, 0) << found.out;
    RunResult byEnvironment = Shell("TUNNIX_CONTENT=" + ShellQuote(tmp / "game/content") + " " +
                                    ShellQuote(tmp / "game/tunnix") + " --check-content");
    EXPECT_EQ(byEnvironment.code, 0) << byEnvironment.out;
}
