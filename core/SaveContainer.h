#pragma once
// SaveContainer: everything the game keeps between runs, and its XML file form.
//
// The file is one UTF-8 XML document, root <SaveContainer>, one element per field in the order
// below, nested records as nested elements. Reading starts from the defaults and sets each field
// whose element is present; unknown elements are skipped.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Vorrel {

class SaveContainer {
public:
    struct Settings {
        bool isVibrationsOn = true;
        bool isSoundsOn = true;
    };
    /// The level is always in [firstLevel, lastLevel] and the coins and high score never below
    /// 0, from the file's read to its write: a read holds an out-of-range value at the nearest
    /// end, and a win at the last level stays there instead of wrapping round.
    struct Progression {
        static constexpr int32_t firstLevel = 1;
        static constexpr int32_t lastLevel = std::numeric_limits<int32_t>::max();
        static constexpr int64_t maxCoins = std::numeric_limits<int64_t>::max();
        static constexpr int32_t maxHighScore = std::numeric_limits<int32_t>::max();

        int32_t highScore = 0;
        int64_t coins = 0;
        int32_t level = firstLevel;
        float levelDuration = 0.0f;

        /// Moves on to the next level; the last level stays the last.
        void AdvanceLevel() {
            if (level < lastLevel) ++level;
        }
    };

    std::string appVersion;
    bool noads = false;
    bool isGdprAccepted = true;
    bool listenToGdprEvent = true;
    bool isFirstLaunch = true;
    Settings settings;
    Progression progression;

    /// The record as the XML document the file holds.
    std::string ToXml() const;

    /// A save is a few hundred bytes; anything past this cap is not one of ours.
    static constexpr size_t maxFileBytes = size_t(1) << 20;

    enum class ReadResult {
        Ok,
        NotARecord,  // read completely, but not a save record
        Missing,     // Load only: no file at the path
        Unreadable,  // Load only: cannot be opened or read (rights, I/O error, not a file, too large)
    };
    /// Reads a document into `out` (which starts from the defaults). `NotARecord` when it is not
    /// XML or its root is not SaveContainer; a single value of the wrong form keeps that field's
    /// default, and a number out of its field's range is held at the nearest valid value; either
    /// adds a warning naming the element to `warnings`.
    static ReadResult FromXml(const std::string& text, SaveContainer& out, std::vector<std::string>& warnings,
                              std::string& error);

    /// Writes the record to `path` without ever leaving a half-written file: it removes whatever
    /// is left at `path`.tmp (a killed run's file, or a link planted there), creates it afresh
    /// without following links, writes it in the same folder, flushes it to the disk (when `sync`), renames it over
    /// `path` and syncs the folder. On failure `error` names the path and the cause, and the
    /// previous file is untouched. Returns the bytes written, or -1.
    long Save(const std::string& path, bool sync, std::string& error) const;
    /// Reads the file at `path`. Anything but Ok comes with the cause in `error`. Only a file
    /// that was read to its end can be `NotARecord`.
    static ReadResult Load(const std::string& path, SaveContainer& out, std::vector<std::string>& warnings,
                     std::string& error);

    /// XML Schema forms: the shortest decimal that reads back to the same float; INF, -INF, NaN.
    static std::string FloatToText(float value);
};

}  // namespace Vorrel
