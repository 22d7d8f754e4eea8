/*
 * Keeps one dictionary on disk under a main name, with backup, temporary and corrupt names beside
 * it. Loading tries the main file and then the backup, and moves an unparsable main file out of
 * the way. Saving turns the dictionary into XML, writes and flushes the temporary file, then swaps
 * it in with renames. The object holds only the path, so each call looks at the disk afresh.
 * commitTemporary() must follow a successful writeTemporary(), because it moves the current main
 * file away without first looking for the temporary one.
 */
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

enum class ReadState { Missing, Broken, Ok };

// A file that exists but yields no dictionary (bad XML, a cut-off write, an empty file) is broken.
ReadState readDict(const std::string& path, engine::ValueMap& out) {
    const auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path)) return ReadState::Missing;
    const std::string contents = files.getStringFromFile(path);
    out = files.getValueMapFromData(contents.data(), contents.size(), path);
    // A file that parses to an empty dictionary also counts as broken, because the two cases
    // cannot be told apart here.
    return out.empty() ? ReadState::Broken : ReadState::Ok;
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

bool renameFile(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    engine::log("ProfileFile: cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
    return false;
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
    const ReadState main = readDict(_path, result.dict);
    if (main == ReadState::Ok) {
        result.source = Source::Main;
        return result;
    }
    // If the rename fails, the broken file stays in place and loading still goes on to the backup.
    if (main == ReadState::Broken) result.movedCorrupt = moveAsideCorrupt();

    const ReadState backup = readDict(backupPath(), result.dict);
    result.source = backup == ReadState::Ok ? Source::Backup : Source::Nothing;
    if (backup != ReadState::Ok) result.dict.clear();

    const std::string loaded = backup == ReadState::Ok ? backupPath() : std::string("the defaults");
    // When both files are absent no branch applies and nothing is logged, as for a profile that
    // was never saved.
    if (main == ReadState::Broken)
        engine::log("ProfileFile: %s does not parse; %s; loaded %s", _path.c_str(),
                    result.movedCorrupt ? "moved aside" : "could not move it aside", loaded.c_str());
    else if (backup == ReadState::Ok)
        engine::log("ProfileFile: %s is missing; loaded %s", _path.c_str(), loaded.c_str());
    else if (backup == ReadState::Broken)
        engine::log("ProfileFile: %s is missing and %s does not parse; loaded the defaults", _path.c_str(),
                    backupPath().c_str());
    return result;
}

bool ProfileFile::save(const engine::ValueMap& dict) const {
    const std::string xml = engine::FileUtils::getInstance().valueMapToXml(dict);
    // A failed write stops here, so the main file and the backup are still untouched.
    return writeTemporary(xml) && commitTemporary();
}

bool ProfileFile::writeTemporary(const std::string& contents) const {
    const std::string tmp = temporaryPath();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::log("ProfileFile: cannot create %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // The flush comes before any rename; otherwise a power cut could leave the new name pointing
    // at data that never reached the disk.
    const bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    // Kept at once, because close() may overwrite errno before the message is built.
    const int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        engine::log("ProfileFile: cannot write %s: %s", tmp.c_str(), std::strerror(savedErrno));
        ::unlink(tmp.c_str());
    }
    return ok;
}

bool ProfileFile::commitTemporary() const {
    // The old file becomes the backup first: killed between the two renames, the main file is
    // missing and load() takes the backup, which is the last good profile. Only a file that
    // parses may replace the backup; a broken one goes aside instead.
    engine::ValueMap previous;
    switch (readDict(_path, previous)) {
        case ReadState::Missing:
            break;
        case ReadState::Broken:
            if (!moveAsideCorrupt()) return false;
            break;
        case ReadState::Ok:
            if (!renameFile(_path, backupPath())) return false;
            break;
    }
    const bool ok = renameFile(temporaryPath(), _path);
    // Runs even when the last rename failed, since the earlier one may have changed the directory.
    syncDirectory(directoryOf(_path));
    return ok;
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

bool ProfileFile::moveAsideCorrupt() const {
    return renameFile(_path, freeCorruptPath());
}
