#pragma once
// Where the profile is kept between saves. The game keeps it on the disk (ProfileFile: atomic,
// flushed, with a backup); the simulator and tests may keep it in memory instead, where a save
// is the same text the file would hold and a load reads it back the same way, without a single
// call to the file system.
//
// The store is process-wide and replaceable, like the clock: whoever installs one removes it
// again (setProfileStore(nullptr) puts the disk back).

#include <memory>
#include <string>
#include <unordered_map>

#include "player/profile_file.h"

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // --- One profile, named by the full path of its file ---
    virtual bool exists(const std::string& path) const = 0;  // a profile (or its backup) is kept
    virtual bool mainExists(const std::string& path) const = 0;  // the profile itself, no backup
    virtual ProfileFile::LoadResult load(const std::string& path) const = 0;
    virtual ProfileFile::SaveResult save(const std::string& path, const engine::ValueMap& dict) = 0;
};

// The profile file on the disk, exactly as ProfileFile keeps it.
class DiskProfileStore final : public ProfileStore {
public:
    bool exists(const std::string& path) const override;
    bool mainExists(const std::string& path) const override;
    ProfileFile::LoadResult load(const std::string& path) const override;
    ProfileFile::SaveResult save(const std::string& path, const engine::ValueMap& dict) override;
};

// The text each profile's file would hold, in memory. A save cannot fail; there is no backup,
// since nothing can be cut off half-way.
class MemoryProfileStore final : public ProfileStore {
public:
    bool exists(const std::string& path) const override { return mainExists(path); }
    bool mainExists(const std::string& path) const override { return _texts.count(path) > 0; }
    ProfileFile::LoadResult load(const std::string& path) const override;
    ProfileFile::SaveResult save(const std::string& path, const engine::ValueMap& dict) override;

    void clear() { _texts.clear(); }  // every profile gone: a new player
    const std::string* text(const std::string& path) const;  // the kept text, or null

private:
    std::unordered_map<std::string, std::string> _texts;
};

// --- The store the profile uses ---
void setProfileStore(std::shared_ptr<ProfileStore> store);  // null: the disk
ProfileStore& profileStore();
