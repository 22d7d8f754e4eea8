// Cost of one crash-safe save of the player's profile: build the dictionary, write it as XML to a
// temporary file, flush it to the disk, check the previous file, keep it as the backup and rename
// the new one into place. The parts are measured too, to see where the time goes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "player/profile_file.h"
#include "player/user_data.h"

namespace {

// A writable directory of its own, removed at the end, with a profile that has seen some play.
class ProfileDir {
public:
    ProfileDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellmoor-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern + "/";
        engine::setLogSink([](const std::string&) {});  // the catalogue's missing-file lines
        engine::FileUtils::getInstance().setWritablePath(path);
        UserData* profile = UserData::getInstance();
        for (int level = 1; level <= 30; ++level) profile->setMapStar(level, 1 + level % 3);
        profile->addGold(123456);
        profile->saveData();
    }
    ~ProfileDir() {
        UserData::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath("");
        engine::setLogSink(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void BM_SaveProfile(benchmark::State& state) {
    ProfileDir dir;
    UserData* profile = UserData::getInstance();
    for (auto _ : state) {
        profile->addGold(1);
        if (!profile->saveData()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir.path + "user.xml"));
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMicrosecond);

void BM_ProfileToXml(benchmark::State& state) {
    ProfileDir dir;
    const auto& files = engine::FileUtils::getInstance();
    const engine::ValueMap dict = files.getValueMapFromFile(dir.path + "user.xml");
    for (auto _ : state) benchmark::DoNotOptimize(files.valueMapToXml(dict));
}
BENCHMARK(BM_ProfileToXml)->Unit(benchmark::kMicrosecond);

void BM_WriteAndFlushTemporary(benchmark::State& state) {
    ProfileDir dir;
    const auto& files = engine::FileUtils::getInstance();
    const std::string xml = files.valueMapToXml(files.getValueMapFromFile(dir.path + "user.xml"));
    const ProfileFile file(dir.path + "user.xml");
    for (auto _ : state)
        if (!file.writeTemporary(xml)) state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteAndFlushTemporary)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile(benchmark::State& state) {
    ProfileDir dir;
    UserData* profile = UserData::getInstance();
    for (auto _ : state) profile->loadData();
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMicrosecond);

}  // namespace
