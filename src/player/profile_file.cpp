#include "player/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

enum class ReadState { Missing, Broken, Damaged, Ok };

using SaveResult = ProfileFile::SaveResult;

// A file that exists but yields no dictionary (bad XML, a cut-off write, an empty file) is broken;
// one that yields a dictionary with values that cannot be read is damaged.
ReadState readDict(const std::string& path, engine::ValueMap& out, std::vector<std::string>& unreadable) {
    const auto& files = engine::FileUtils::getInstance();
    unreadable.clear();
    if (!files.isFileExist(path)) return ReadState::Missing;
    const std::string contents = files.getStringFromFile(path);
    if (!files.salvageValueMapFromData(contents.data(), contents.size(), path, out, unreadable) || out.empty())
        return ReadState::Broken;
    return unreadable.empty() ? ReadState::Ok : ReadState::Damaged;
}

bool isUsable(ReadState state) {
    return state == ReadState::Ok || state == ReadState::Damaged;
}

SaveResult succeeded() {
    return {true, {}};
}

SaveResult failed(const std::string& what, const std::string& path, int error) {
    return {false, what + " " + path + ": " + std::strerror(error)};
}

// A single write may take fewer bytes than asked, so the loop goes on from where it stopped: of
// 5000 bytes, a first write of 4096 leaves 904 for the next round.
bool writeAll(int fd, const std::string& contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure too; otherwise the loop could spin without
        // progress.
        if (written <= 0) return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The slash is kept so that a file in the root gives "/" and not an empty name.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Makes the renames themselves durable; a failure here only weakens the guarantee, so no error.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

SaveResult renameFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return succeeded();
    return failed("cannot rename " + from + " to", to, errno);
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : _path(std::move(path)) {}

bool ProfileFile::mainExists() const {
    return engine::FileUtils::getInstance().isFileExist(_path);
}

bool ProfileFile::backupExists() const {
    return engine::FileUtils::getInstance().isFileExist(backupPath());
}

ProfileFile::LoadResult ProfileFile::load() const {
    LoadResult result;
    const ReadState main = readDict(_path, result.dict, result.unreadable);
    if (main == ReadState::Ok) {
        result.source = Source::Main;
        return result;
    }
    if (main == ReadState::Damaged) {
        // What can be read is newer than the backup, so it is kept; the file itself is kept once
        // for whoever wants to see what went wrong, and the next save writes a whole one.
        result.source = Source::Main;
        for (const std::string& what : result.unreadable)
            engine::log("ProfileFile: %s: %s; the key takes its default", _path.c_str(), what.c_str());
        const SaveResult moved = moveAsideCorrupt();
        result.movedCorrupt = moved.ok;
        engine::log("ProfileFile: %s has %zu unreadable value(s); %s; the rest of it is loaded", _path.c_str(),
                    result.unreadable.size(), moved.ok ? "moved aside" : moved.error.c_str());
        return result;
    }
    std::string notMoved;
    if (main == ReadState::Broken) {
        const SaveResult moved = moveAsideCorrupt();
        result.movedCorrupt = moved.ok;
        notMoved = moved.error;
    }

    const ReadState backup = readDict(backupPath(), result.dict, result.unreadable);
    result.source = isUsable(backup) ? Source::Backup : Source::Nothing;
    if (!isUsable(backup)) result.dict.clear();
    for (const std::string& what : result.unreadable)
        engine::log("ProfileFile: %s: %s; the key takes its default", backupPath().c_str(), what.c_str());

    const std::string loaded = isUsable(backup) ? backupPath() : std::string("the defaults");
    if (main == ReadState::Broken)
        engine::log("ProfileFile: %s does not parse; %s; loaded %s", _path.c_str(),
                    result.movedCorrupt ? "moved aside" : notMoved.c_str(), loaded.c_str());
    else if (isUsable(backup))
        engine::log("ProfileFile: %s is missing; loaded %s", _path.c_str(), loaded.c_str());
    else if (backup == ReadState::Broken)
        engine::log("ProfileFile: %s is missing and %s does not parse; loaded the defaults", _path.c_str(),
                    backupPath().c_str());
    return result;
}

ProfileFile::SaveResult ProfileFile::save(const engine::ValueMap& dict) const {
    const std::string xml = engine::FileUtils::getInstance().valueMapToXml(dict);
    SaveResult result = writeTemporary(xml);
    if (result) result = commitTemporary();
    if (!result) engine::log("ProfileFile: cannot save %s: %s", _path.c_str(), result.error.c_str());
    return result;
}

ProfileFile::SaveResult ProfileFile::writeTemporary(const std::string& contents) const {
    const std::string tmp = temporaryPath();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed("cannot create", tmp, errno);
    const bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (ok) return succeeded();
    ::unlink(tmp.c_str());
    return failed("cannot write", tmp, savedErrno);
}

ProfileFile::SaveResult ProfileFile::commitTemporary() const {
    // The old file becomes the backup first: killed between the two renames, the main file is
    // missing and load() takes the backup, which is the last good profile. Only a file that
    // reads whole may replace the backup; a broken or damaged one goes aside instead.
    engine::ValueMap previous;
    std::vector<std::string> unreadable;
    SaveResult cleared = succeeded();
    switch (readDict(_path, previous, unreadable)) {
        case ReadState::Missing:
            break;
        case ReadState::Broken:
        case ReadState::Damaged:
            cleared = moveAsideCorrupt();
            break;
        case ReadState::Ok:
            cleared = renameFile(_path, backupPath());
            break;
    }
    if (!cleared) return cleared;
    const SaveResult committed = renameFile(temporaryPath(), _path);
    syncDirectory(directoryOf(_path));
    return committed;
}

std::string ProfileFile::freeCorruptPath() const {
    const auto& files = engine::FileUtils::getInstance();
    // The names tried are ".corrupt", ".corrupt.2" and so on up to ".corrupt.999"; if all are
    // taken, the last one is returned and the rename replaces that file.
    std::string candidate = corruptPath();
    // Earlier broken files are kept too; they are the only trace of what went wrong.
    for (int n = 2; files.isFileExist(candidate) && n < 1000; ++n)
        candidate = corruptPath() + "." + std::to_string(n);
    return candidate;
}

ProfileFile::SaveResult ProfileFile::moveAsideCorrupt() const {
    return renameFile(_path, freeCorruptPath());
}
