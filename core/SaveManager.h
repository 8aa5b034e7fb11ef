#pragma once
// SaveManager: owner of the one save record of the run and of its file "Save.s" in the
// persistent data folder. All its data is class-wide: the record outlives scene changes.
//
// On creation it marks its object to survive scene loads and loads the file (or makes a new
// record on a first launch). Save(false) is throttled: closer than `delayBetweenSaves` seconds of
// real time to the previous write, it is dropped. A dropped change is still written when the game
// quits. When the application pauses (the window lost the focus) the record is written at once.
// A file that was read to its end but is not a record is kept aside as Save.s.corrupt-N and
// the game goes on with a new record; one whose values were partly dropped or held in range
// plays on with what it held, and a copy of it is kept as Save.s.corrupt-N first. When no such
// name is free (or the move or copy fails) the file is left as it is and this run does not save.
// A Save.s that is a symbolic link stays one: the file it names is the one replaced. A file that cannot be opened or read (rights, an I/O error,
// not a regular file, past SaveContainer::maxFileBytes) is left where it is, and the run plays on
// a new record without writing any save, so that the player's progress is never replaced. A failed
// write leaves the previous file and the record as they were. Without a data folder nothing is
// written, and that is logged once.

#include "core/SaveContainer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace Vorrel {

class SaveManager : public engine::Component {
public:
    /// The save record; empty until a save manager was created in this run.
    static std::unique_ptr<SaveContainer> saveContainer;
    static constexpr const char* filename = "Save.s";
    /// Save.s.corrupt-1 .. -999: copies of files that were not (wholly) a save.
    static constexpr int kMaxCorruptCopies = 999;
    /// Real time (seconds since start) of the last write.
    static float lastTimeSaved;
    static float delayBetweenSaves;
    /// Whether writes wait for the disk (tests and benchmarks may turn it off).
    static bool syncWrites;

    /// Replaces the record by a new one carrying the running build's version; writes nothing.
    static void NewContainer();
    static void Clear() { NewContainer(); }
    /// Writes the record, unless unforced and within the throttle window. Returns true if written.
    static bool Save(bool forceSave);
    /// The file's path: the persistent data folder joined with "Save.s".
    static std::string FilePath();
    /// Writes once more if a save was dropped (or failed) since the last write; the quit moment.
    static void FlushDropped();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void LoadOrCreate();
    static void KeepCorruptFile(const std::string& path, const std::string& why);
    static void KeepCopy(const std::string& path);
    static std::string FreeCorruptName(const std::string& path);  // empty when all are taken
    /// Moves (or copies) the save to the first free corrupt-N name and returns that name, or
    /// returns "" with `failure` saying why it could not.
    static std::string SetAside(const std::string& path, bool move, std::string& failure);
    static void RefuseWrites(const std::string& path, const std::string& why);
    /// Where a save is written: FilePath(), or the file it links to.
    static std::string WritePath();
    static bool droppedSinceWrite_;
    static bool writesRefused_;      // the file could not be read: this run must not replace it
    static bool unavailableLogged_;  // the missing data folder was reported
    int quitListener_ = 0;
    int pauseListener_ = 0;
};

}  // namespace Vorrel
