// Fuzzes the JSON catalogue parsers: any bytes as the text of every catalogue file format.
// Each parser must turn bad text into no records, never crash, and keep within the input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/formats/catalogue_json.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});  // unparsable text logs; keep the run quiet
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    datafile::parseItemInfo(text, "fuzz");
    datafile::parseEnemyInfo(text, "fuzz");
    datafile::parseSkillInfo(text, "fuzz");
    datafile::findBoss(datafile::parseBossInfo(text, "fuzz"), 1);
    datafile::parseBossNames(text, "fuzz");
    datafile::parseRewards(text, "fuzz");
    datafile::parseLevelTitles(text, "fuzz");
    datafile::parseDialogues(text, "fuzz");
    datafile::parseSceneLines(text, "fuzz");
    return 0;
}
