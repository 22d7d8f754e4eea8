// The player's profile file on arbitrary bytes: loading it never crashes, every value the game
// keeps is inside its range, and what is saved loads back to the same values (the chests of a new
// profile are written as text and load as numbers, so values are compared as text), then to the
// very same file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "data/sys.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "player/user_data.h"

namespace {

namespace fs = std::filesystem;

constexpr double kNow = 1'800'000'000.0;

// A folder of its own for the profile, emptied before every input and removed at exit (kept on
// the heap, so that it outlives the exit handler).
const std::string& profileFolder() {
    static const std::string* folder = [] {
        const std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/pellmoor-profile-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        engine::setLogSink([](const std::string&) {});
        engine::setWallClock([] { return kNow; });
        engine::FileUtils::getInstance().setWritablePath(pattern);
        return new std::string(pattern + "/");
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ec;
                   fs::remove_all(*folder, ec);
               }) == 0;
    }();
    (void)removedAtExit;
    return *folder;
}

void startOver(const uint8_t* data, std::size_t size) {
    for (const auto& entry : fs::directory_iterator(profileFolder())) fs::remove_all(entry.path());
    std::ofstream(profileFolder() + UserData::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A fresh profile from the file, as the next start of the game reads it.
UserData* loadProfile() {
    UserData::destroyInstance();
    Sys::destroyInstance();  // the catalogue's piece ranks come from the file again
    engine::AutoreleasePool::getInstance().clear();
    return UserData::getInstance();
}

std::string savedText(UserData* profile) {
    if (!profile->saveData()) std::abort();
    std::ifstream in(profile->getFilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same keys in the same order with the same values, each compared as its text.
bool sameValues(const engine::Value& a, const engine::Value& b);

bool sameValues(const engine::ValueMap& a, const engine::ValueMap& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !sameValues(i->second, j->second)) return false;
    return true;
}

bool sameValues(const engine::Value& a, const engine::Value& b) {
    using Type = engine::Value::Type;
    if ((a.getType() == Type::VECTOR) != (b.getType() == Type::VECTOR)) return false;
    if (a.getType() != Type::VECTOR) return a.asString() == b.asString();
    const engine::ValueVector& x = a.asValueVector();
    const engine::ValueVector& y = b.asValueVector();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!sameValues(x[i], y[i])) return false;
    return true;
}

// The saved file as a dictionary; every value of it must read.
engine::ValueMap readWhole(const std::string& text) {
    engine::ValueMap dict;
    std::vector<std::string> unreadable;
    if (!engine::FileUtils::getInstance().salvageValueMapFromData(text.data(), text.size(), "saved", dict,
                                                                  unreadable) ||
        !unreadable.empty())
        std::abort();
    return dict;
}

void checkRanges(const UserData* profile) {
    if (profile->getGold() < 0 || profile->getGem() < 0 || profile->getExp() < 0) std::abort();
    if (profile->getAP() < 0 || profile->getMaxAP() < 0 || profile->getApTime() > kNow) std::abort();
    if (profile->getOpenMapId() < 0 || profile->getOpenMapId() > Global::kLevelCount) std::abort();
    for (int level = 1; level <= Global::kLevelCount + 1; ++level)
        if (profile->getMapStar(level) < 0 || profile->getMapStar(level) > 3) std::abort();
    for (const int rank : profile->getPieces())
        if (rank < 1 || rank > SysPiece::kMaxRank) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    startOver(data, size);
    UserData* profile = loadProfile();
    checkRanges(profile);
    const std::string first = savedText(profile);

    UserData* again = loadProfile();
    checkRanges(again);
    const std::string second = savedText(again);
    if (!sameValues(readWhole(first), readWhole(second))) std::abort();
    if (savedText(loadProfile()) != second) std::abort();

    UserData::destroyInstance();
    Sys::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();  // what the end of a frame releases
    return 0;
}
