/*
 * Hands profile loads and saves to whichever store is installed, or to the disk when there is
 * none. The choice is made afresh at each profileStore() call, so UserData runs the same code over
 * either store. The disk store keeps no state and builds a ProfileFile per call; the memory store
 * converts to text on save and parses it again on load.
 */
#include "player/profile_store.h"

#include <utility>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

std::shared_ptr<ProfileStore>& installedStore() {
    static std::shared_ptr<ProfileStore> store;
    return store;
}

}  // namespace

// --- On the disk ---------------------------------------------------------------------------------

bool DiskProfileStore::exists(const std::string& path) const {
    // A backup alone counts, otherwise UserData::loadData would save defaults before trying to
    // restore it.
    const ProfileFile file(path);
    return file.mainExists() || file.backupExists();
}

bool DiskProfileStore::mainExists(const std::string& path) const {
    return ProfileFile(path).mainExists();
}

ProfileFile::LoadResult DiskProfileStore::load(const std::string& path) const {
    return ProfileFile(path).load();
}

ProfileFile::SaveResult DiskProfileStore::save(const std::string& path, const engine::ValueMap& dict) {
    return ProfileFile(path).save(dict);
}

// --- In memory -----------------------------------------------------------------------------------

ProfileFile::LoadResult MemoryProfileStore::load(const std::string& path) const {
    ProfileFile::LoadResult result;
    const std::string* kept = text(path);
    if (!kept) return result;
    const auto& files = engine::FileUtils::getInstance();
    if (!files.salvageValueMapFromData(kept->data(), kept->size(), path, result.dict, result.unreadable) ||
        result.dict.empty()) {
        // Drops partly read entries, so UserData::fromValueMap finds no keys and keeps its
        // defaults.
        result.dict.clear();
        return result;  // what was saved is the writer's own text: this is a fault of the writer
    }
    result.source = ProfileFile::Source::Main;
    for (const std::string& what : result.unreadable)
        engine::log("MemoryProfileStore: %s: %s; the key takes its default", path.c_str(), what.c_str());
    return result;
}

ProfileFile::SaveResult MemoryProfileStore::save(const std::string& path, const engine::ValueMap& dict) {
    _texts[path] = engine::FileUtils::getInstance().valueMapToXml(dict);
    return {true, {}};
}

// The pointer survives saves to other paths, but clear() invalidates it and a save to the same
// path changes the text behind it.
const std::string* MemoryProfileStore::text(const std::string& path) const {
    const auto kept = _texts.find(path);
    return kept == _texts.end() ? nullptr : &kept->second;
}

// --- The installed store -------------------------------------------------------------------------

void setProfileStore(std::shared_ptr<ProfileStore> store) {
    installedStore() = std::move(store);
}

// The reference shares no ownership: replacing the installed store may destroy the object behind
// it.
ProfileStore& profileStore() {
    static DiskProfileStore disk;
    ProfileStore* installed = installedStore().get();
    return installed ? *installed : disk;
}
