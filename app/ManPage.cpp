/*
 * Builds the source of a manual page as one string. ManPage joins hand-written roff literals with
 * sections generated from the option table it is given and from ExitCodeTable. Table text passes
 * through Roff, directly or by way of Paragraph or RoffWithOptions, while the literals are
 * appended as they are and must already be escaped. Each piece ends with a newline, because the
 * next one opens with a request that roff sees only at the start of a line.
 */
#include "app/ManPage.h"

#include "app/ExitCode.h"

#include <cctype>

namespace {

/// Text as roff reads it literally: backslashes and hyphens escaped, no line starting a request.
std::string Roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        // The \& prefix prints nothing but stops roff from taking the line as a request: ".5 -x"
        // becomes "\&.5 \-x". The first character of a piece counts as a line start even if the
        // piece is later put in mid-line.
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        lineStart = c == '\n';
    }
    return out;
}

/// Text with the option names in it (--solve) set in bold, the rest as roff reads it literally.
std::string RoffWithOptions(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t dash = text.find("--", i);
        if (dash == std::string_view::npos) return out + Roff(text.substr(i));
        out += Roff(text.substr(i, dash - i));
        // The name runs on over letters, digits and hyphens, so in "--solve, then" the comma stays
        // outside the bold. Even a bare "--" moves i on by 2, so the loop ends.
        size_t end = dash + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
        out += "\\fB" + Roff(text.substr(dash, end - dash)) + "\\fR";
        i = end;
    }
    return out;
}

/// One entry a number; the meanings of names that share it follow one another.
std::string ExitStatus() {
    std::string out = ".SH EXIT STATUS\n";
    std::span<const ExitCodeRow> rows = ExitCodeTable();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Just neighbours are compared, so rows that share a code must stand together in the
        // table. Codes 2, 2, 3 give one entry for 2 with both meanings joined by "; ", then one
        // for 3.
        const bool sameNumber = i > 0 && rows[i].code == rows[i - 1].code;
        out += sameNumber ? std::string("; ") : ".TP\n.B " + std::to_string(Code(rows[i].code)) + "\n";
        out += RoffWithOptions(rows[i].meaning);
        if (i + 1 == rows.size() || rows[i + 1].code != rows[i].code) out += "\n";
    }
    return out;
}

/// The help lines of an option as one paragraph.
std::string Paragraph(const OptionRow& option) {
    // Line breaks are replaced before escaping, so a later help line that begins with a dot ends
    // up in mid-line, where roff reads it as text.
    std::string text = OptionHelp(option);
    for (char& c : text)
        if (c == '\n') c = ' ';
    return Roff(text);
}

std::string Synopsis(std::span<const OptionRow> options) {
    std::string out = ".SH SYNOPSIS\n.B tunnix\n";
    for (const OptionRow& o : options) {
        out += "[\\fB" + Roff(o.name) + "\\fR";
        if (o.value) out += " \\fI" + Roff(o.value) + "\\fR";
        out += "]\n";
    }
    return out;
}

std::string OptionEntries(std::span<const OptionRow> options) {
    std::string out = ".SH OPTIONS\n";
    for (const OptionRow& o : options) {
        // .TP takes the next line as the entry's tag, so alias, name and value must share one line
        // and the help text must start on a new one.
        out += ".TP\n";
        if (o.alias) out += "\\fB" + Roff(o.alias) + "\\fR, ";
        out += "\\fB" + Roff(o.name) + "\\fR";
        if (o.value) out += " \\fI" + Roff(o.value) + "\\fR";
        out += "\n" + Paragraph(o) + "\n";
    }
    return out;
}

constexpr std::string_view kName = R"(.SH NAME
tunnix \- a casual bubble-popping maze game
)";

constexpr std::string_view kDescription = R"(.SH DESCRIPTION
.B tunnix
is a casual 3D game made for touch screens: swipe to slide the avatar through a maze of
bubbles, pop every bubble of a section to open its gate, and reach the arrival wall to win the
level and its coins.
In a window the mouse is one finger; without a window
.RB ( \-\-headless )
the same game runs from an input script and can write a JSON-lines trace of what happened.
)";

constexpr std::string_view kTail = R"(.SH CONTROLS
.TP
.B Swipe (drag the mouse)
slides the avatar until it meets a wall.
.TP
.B F11, Alt+Enter
switch between the window and full screen.
.PP
The picture keeps its portrait shape in a window of any size, with black bars beside it;
clicks on the bars do nothing.
When the window loses the focus or is minimised, the game pauses (time and sound stand still)
and its progress is saved; it resumes when the window has the focus again.
The window opens where it was last time, as large as it was.
)";

constexpr std::string_view kEnvironment = R"(.SH ENVIRONMENT
.TP
.B TUNNIX_CONTENT
the content folder, when \fB\-\-content\fR is not given.
.TP
.B XDG_DATA_HOME
the persistent data folder is \fI$XDG_DATA_HOME/tunnix\fR (default
\fI~/.local/share/tunnix\fR) unless \fB\-\-data\-dir\fR names another.
.SH FILES
.TP
.I DATA/Save.s
the saved level, coins and settings.
.TP
.I DATA/window.json
the size and place of the window, and whether it was full screen, restored at the next start.
.TP
.I DATA/analytics.jsonl
the game's analytics events, one JSON object a line.
.TP
.I PREFIX/share/tunnix/content
the game's scenes, levels, sounds and fonts, found relative to the executable, so an installed
tree can be moved to another prefix.
)";

}  // namespace

std::string ManPage(std::span<const OptionRow> options, std::string_view version) {
    // The man macros need .TH before the first .SH, so this line has to stay in front of the
    // sections.
    std::string page = ".TH TUNNIX 6 \"\" \"tunnix " + Roff(version) + "\" \"Games\"\n";
    page += kName;
    page += Synopsis(options);
    page += kDescription;
    page += OptionEntries(options);
    page += kTail;
    page += ExitStatus();
    page += kEnvironment;
    return page;
}
