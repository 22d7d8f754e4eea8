// Fuzzes pellmoor-sim --level-file: any bytes as a level text (1-1.txt) or a level file
// (map_1-1.dat), installed only when the level checks pass against the shipped catalogues. A
// refused file leaves nothing installed; an installed one is a level file of 1144 bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/formats/level_binary.h"
#include "engine/log.h"
#include "level_file.h"

namespace {

std::string gFolder;  // this run's private folder: the given file and the install folder

void removeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmoor-fuzz-level-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    gFolder = pattern + "/";
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the kind of file; the rest is its contents.
    const std::string given = gFolder + (data[0] & 1 ? "1-1.txt" : "map_1-1.dat");
    const std::string installDir = gFolder + "install/";
    {
        std::ofstream out(given, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    std::error_code ec;
    std::filesystem::remove_all(installDir, ec);
    std::string error;
    const int level = installLevelFile(given, installDir, PELLMOOR_SIM_RESOURCES, error);
    const std::string installed = installDir + "data/map_1-1.dat";
    if (level == 0) {
        if (error.empty() || std::filesystem::exists(installed, ec)) std::abort();
    } else if (level != 1 || std::filesystem::file_size(installed, ec) != datafile::kLevelByteSize) {
        std::abort();
    }
    std::filesystem::remove(given, ec);
    return 0;
}
