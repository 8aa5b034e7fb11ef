/*
 * Converts the save record to XML text and back, and moves that text to and from the disk. Save
 * has ToXml build the whole text in memory, writes it to a temporary file and renames that over
 * the target, so the path holds either the old record or the new one. Load reads the file up to a
 * size cap and hands the text to FromXml, which resets the record and fills it field by field
 * through Reader. A new field needs a line in both ToXml and FromXml, in a form that its reader
 * accepts.
 */
#include "core/SaveContainer.h"

#include "engine/platform/SmallFile.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace Vorrel {

std::string SaveContainer::FloatToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[32];
    // Given no precision, to_chars picks the shortest text that reads back to the same float,
    // whatever the locale: 0.1f gives "0.1". Such a text fits easily in 32 characters.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

namespace {

const char* Bool(bool b) { return b ? "true" : "false"; }

std::string Trim(std::string_view s) {
    // In a blank string both searches find nothing, so the start is tested before the length is
    // worked out from the two positions.
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

// XML Schema numbers may carry one leading '+'; from_chars takes none. The sign must be followed
// by the number itself, so "+-3" and "+INF" stay wrong.
std::string_view Unsigned(std::string_view t) {
    // "+5" becomes "5" and "+.5" becomes ".5", while a lone "+" is passed on as it is and then
    // fails to parse.
    if (t.size() >= 2 && t[0] == '+' && ((t[1] >= '0' && t[1] <= '9') || t[1] == '.')) return t.substr(1);
    return t;
}

// Each reader leaves `out` as it was when the text is not of the field's form.
bool ReadBool(const std::string& t, bool& out) {
    if (t == "true" || t == "1") return out = true, true;
    if (t == "false" || t == "0") return out = false, true;
    return false;
}

template <class Int>
bool ReadInt(const std::string& text, Int& out) {
    const std::string_view t = Unsigned(text);
    Int v;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end pointer must reach the end of the text, or "12abc" would pass as 12. A number too
    // large for the type comes back as an error code, not as a clipped value.
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return false;
    out = v;
    return true;
}

bool ReadFloat(const std::string& t, float& out) {
    // These are the spellings that FloatToText writes, so special values survive a write and a
    // read.
    if (t == "INF") return out = INFINITY, true;
    if (t == "-INF") return out = -INFINITY, true;
    if (t == "NaN") return out = NAN, true;
    const std::string_view u = Unsigned(t);
    float v;
    auto [p, ec] = std::from_chars(u.data(), u.data() + u.size(), v);
    if (ec != std::errc() || p != u.data() + u.size() || u.empty()) return false;
    out = v;
    return true;
}

struct Reader {
    // A reference to the caller's list, so a Reader must not outlive it.
    std::vector<std::string>& warnings;
    std::string path;  // element path for messages, e.g. "progression/level"

    template <class T, class F>
    void Field(const pugi::xml_node& parent, const char* name, T& field, F read, const char* form) {
        pugi::xml_node n = parent.child(name);
        // A missing element is normal and keeps the default silently. An element that is present
        // but blank or malformed also keeps it, but adds a warning.
        if (!n) return;
        std::string text = Trim(n.text().get());
        if (!read(text, field))
            warnings.push_back("element <" + path + name + "> holds \"" + text + "\", which is not " + form +
                               "; the default is kept");
    }
};

}  // namespace

std::string SaveContainer::ToXml() const {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      << "<SaveContainer xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";
    // An empty version gets no element at all; reading such a file leaves the field at its empty
    // default.
    if (!appVersion.empty()) {
        pugi::xml_document escaper;  // escapes <, & and friends in the version text
        escaper.append_child(pugi::node_pcdata).set_value(appVersion.c_str());
        std::ostringstream text;
        escaper.print(text, "", pugi::format_raw);
        // A reader turns a raw carriage return into a line break; a reference keeps it.
        std::string escaped = text.str();
        // This has to follow the escaping, which would otherwise turn the reference's own & into
        // &amp;. The step of 5 is the length of the inserted text: "a\rb" becomes "a&#13;b" and
        // the search goes on at the b.
        for (size_t at = 0; (at = escaped.find('\r', at)) != std::string::npos; at += 5) escaped.replace(at, 1, "&#13;");
        x << "  <appVersion>" << escaped << "</appVersion>\n";
    }
    x << "  <noads>" << Bool(noads) << "</noads>\n"
      << "  <isGdprAccepted>" << Bool(isGdprAccepted) << "</isGdprAccepted>\n"
      << "  <listenToGdprEvent>" << Bool(listenToGdprEvent) << "</listenToGdprEvent>\n"
      << "  <isFirstLaunch>" << Bool(isFirstLaunch) << "</isFirstLaunch>\n"
      << "  <settings>\n"
      << "    <isVibrationsOn>" << Bool(settings.isVibrationsOn) << "</isVibrationsOn>\n"
      << "    <isSoundsOn>" << Bool(settings.isSoundsOn) << "</isSoundsOn>\n"
      << "  </settings>\n"
      << "  <progression>\n"
      << "    <highScore>" << progression.highScore << "</highScore>\n"
      << "    <coins>" << progression.coins << "</coins>\n"
      << "    <level>" << progression.level << "</level>\n"
      << "    <levelDuration>" << FloatToText(progression.levelDuration) << "</levelDuration>\n"
      << "  </progression>\n"
      << "</SaveContainer>\n";
    return x.str();
}

SaveContainer::ReadResult SaveContainer::FromXml(const std::string& text, SaveContainer& out,
                                                 std::vector<std::string>& warnings, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        error = std::string("not an XML document (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return ReadResult::NotARecord;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "SaveContainer") != 0) {
        error = std::string("the root element is <") + root.name() + ">, not <SaveContainer>";
        return ReadResult::NotARecord;
    }
    // Reset only after the root has been checked, so a NotARecord result leaves the caller's
    // record as it was.
    out = SaveContainer{};
    const char* kBool = "a boolean";
    Reader r{warnings, ""};
    // Trimmed like every other value: whitespace at the ends would not survive a write and a read.
    if (pugi::xml_node v = root.child("appVersion")) out.appVersion = Trim(v.text().get());
    r.Field(root, "noads", out.noads, ReadBool, kBool);
    r.Field(root, "isGdprAccepted", out.isGdprAccepted, ReadBool, kBool);
    r.Field(root, "listenToGdprEvent", out.listenToGdprEvent, ReadBool, kBool);
    r.Field(root, "isFirstLaunch", out.isFirstLaunch, ReadBool, kBool);
    Reader rs{warnings, "settings/"};
    // If the element is missing, pugixml returns a null node whose children are null as well, so
    // the fields below keep their defaults without a warning.
    pugi::xml_node s = root.child("settings");
    rs.Field(s, "isVibrationsOn", out.settings.isVibrationsOn, ReadBool, kBool);
    rs.Field(s, "isSoundsOn", out.settings.isSoundsOn, ReadBool, kBool);
    Reader rp{warnings, "progression/"};
    pugi::xml_node p = root.child("progression");
    // The reader's type sets the range: 3000000000 is refused here, with a warning and the default
    // 0, but accepted for coins below.
    rp.Field(p, "highScore", out.progression.highScore, ReadInt<int32_t>, "a 32-bit integer");
    rp.Field(p, "coins", out.progression.coins, ReadInt<int64_t>, "a 64-bit integer");
    rp.Field(p, "level", out.progression.level, ReadInt<int32_t>, "a 32-bit integer");
    rp.Field(p, "levelDuration", out.progression.levelDuration, ReadFloat, "a real number");
    return ReadResult::Ok;
}

long SaveContainer::Save(const std::string& path, bool sync, std::string& error) const {
    const std::string text = ToXml();
    const std::string tmp = path + ".tmp";
    // Reads errno at the moment it is called, which is why the branches below put the value aside
    // while they close and remove the temporary file.
    auto fail = [&](const std::string& what) {
        error = "cannot write " + path + ": " + what + ": " + std::strerror(errno);
        return -1L;
    };
    // A leftover from a killed run goes first; a link at that name is removed, never followed,
    // and O_EXCL | O_NOFOLLOW refuses anything that appears there in between.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail("cannot create " + tmp);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + tmp);
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the data, so the loop goes on from what is done. One that
        // a signal interrupted before any byte was written is simply tried again.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("writing " + tmp + " failed");
        }
        done += size_t(n);
    }
    // The data must be on the disk before the rename; otherwise a crash could leave the final name
    // on a file whose contents never arrived.
    if (sync && ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("flushing " + tmp + " to disk failed");
    }
    // Closing can report a write error that the earlier calls did not, so it is checked before the
    // old file is replaced.
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return fail("closing " + tmp + " failed");
    }
    // Both names lie in the same folder, which lets the rename swap the files in one step with no
    // moment where the path is missing.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("replacing it with " + tmp + " failed");
    }
    if (sync) {
        // The rename itself must reach the disk too, or a crash could bring the old file back.
        std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
        // For "saves/a.xml" the folder is "saves"; a bare "a.xml" gives an empty string, and the
        // current directory is opened instead.
        int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The new file is already in place by now, so a folder that cannot be opened or flushed
        // does not turn the save into a failure.
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return long(text.size());
}

SaveContainer::ReadResult SaveContainer::Load(const std::string& path, SaveContainer& out,
                                              std::vector<std::string>& warnings, std::string& error) {
    std::string text;
    engine::SmallFile::Result read = engine::SmallFile::Read(path, maxFileBytes, text);
    if (!read.ok()) {
        error = read.error;
        // Keeps "no file yet" apart from "a file is there but cannot be read", so that a caller
        // can treat the two differently. In both cases the record passed in is not touched.
        return read.status == engine::SmallFile::Status::Missing ? ReadResult::Missing : ReadResult::Unreadable;
    }
    return FromXml(text, out, warnings, error);
}

}  // namespace Vorrel
