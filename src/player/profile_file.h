#pragma once
// The profile's file on disk, saved so that a kill or a power cut during a save never loses it.
//
// A save writes "<name>.tmp" in the same directory, flushes it to the disk, keeps the previous
// file as "<name>.bak" and renames the new one over "<name>". Every rename replaces its target in
// one step, so at any moment either "<name>" or "<name>.bak" holds a whole profile.
// A "<name>" that exists but does not parse is moved aside to "<name>.corrupt" (never rewritten)
// and the backup is read instead.

#include <string>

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
        engine::ValueMap dict;
        Source source = Source::Nothing;
        bool movedCorrupt = false;  // a broken "<name>" was moved to the corrupt path
    };

    explicit ProfileFile(std::string path);  // full path of "<name>"

    // --- Reading ---
    LoadResult load() const;    // the main file, else the backup; logs one line when it falls back
    bool mainExists() const;    // "<name>" is on the disk
    bool backupExists() const;  // "<name>.bak" is on the disk

    // --- Writing ---
    bool save(const engine::ValueMap& dict) const;  // the whole crash-safe sequence; false on failure
    // The two halves of save, in order; a process killed between them has lost nothing.
    bool writeTemporary(const std::string& contents) const;  // "<name>.tmp", flushed to the disk
    bool commitTemporary() const;  // "<name>" → "<name>.bak", then "<name>.tmp" → "<name>"

    // --- Paths ---
    const std::string& path() const { return _path; }
    std::string backupPath() const { return _path + ".bak"; }
    std::string temporaryPath() const { return _path + ".tmp"; }
    std::string corruptPath() const { return _path + ".corrupt"; }

private:
    std::string freeCorruptPath() const;  // the corrupt path, numbered when it is taken already
    bool moveAsideCorrupt() const;

    std::string _path;
};
