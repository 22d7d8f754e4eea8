#pragma once
// The profile's file on disk, saved so that a kill or a power cut during a save never loses it.
//
// A save writes "<name>.tmp" in the same directory, flushes it to the disk, keeps the previous
// file as "<name>.bak" and renames the new one over "<name>". Every rename replaces its target in
// one step, so at any moment either "<name>" or "<name>.bak" holds a whole profile.
// A "<name>" that is no property list at all is moved aside to "<name>.corrupt" (never
// rewritten) and the backup is read instead. One whose values cannot all be read is moved aside
// the same way, but what can be read of it is kept: each unreadable value reads as null (its key
// then takes its default) and is named in one log line.

#include <string>
#include <vector>

#include "engine/value.h"

class ProfileFile {
public:
    // Where a loaded dictionary came from.
    enum class Source {
        Main,     // "<name>" parsed
        Backup,   // "<name>" was missing or broken; "<name>.bak" parsed
        Nothing,  // neither could be read: start from the defaults
    };

    struct LoadResult {
        engine::ValueMap dict;  // an unreadable value is null here
        Source source = Source::Nothing;
        bool movedCorrupt = false;             // a broken or damaged "<name>" was moved to the corrupt path
        std::vector<std::string> unreadable;  // one "key: what was wrong" per unreadable value
    };

    // What a save did. On failure, error names the file and the system's reason, and save() has
    // logged it as one line.
    struct SaveResult {
        bool ok = false;
        std::string error;
        explicit operator bool() const { return ok; }
    };

    explicit ProfileFile(std::string path);  // full path of "<name>"

    // --- Reading ---
    LoadResult load() const;    // the main file, else the backup; one log line per fall-back or bad value
    bool mainExists() const;    // "<name>" is on the disk
    bool backupExists() const;  // "<name>.bak" is on the disk

    // --- Writing ---
    SaveResult save(const engine::ValueMap& dict) const;  // the whole crash-safe sequence
    // The two halves of save, in order; a process killed between them has lost nothing. They
    // report their failure without logging it.
    SaveResult writeTemporary(const std::string& contents) const;  // "<name>.tmp", flushed to the disk
    SaveResult commitTemporary() const;  // "<name>" → "<name>.bak", then "<name>.tmp" → "<name>"

    // --- Paths ---
    const std::string& path() const { return _path; }
    std::string backupPath() const { return _path + ".bak"; }
    std::string temporaryPath() const { return _path + ".tmp"; }
    std::string corruptPath() const { return _path + ".corrupt"; }

private:
    std::string freeCorruptPath() const;  // the corrupt path, numbered when it is taken already
    SaveResult moveAsideCorrupt() const;

    std::string _path;
};
