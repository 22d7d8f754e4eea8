// Particle files are parsed once per full path while FileUtils keeps its lookups.
#include <gtest/gtest.h>

#include <string>

#include "engine/file_utils.h"
#include "engine/parsed_file_cache.h"
#include "engine/particle_system.h"
#include "layout_fixture.h"
#include "support/log_capture.h"

using namespace engine;

namespace {

std::string burstWithParticles(int count) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>duration</key><real>0.5</real><key>maxParticles</key><integer>" +
           std::to_string(count) + "</integer></dict></plist>";
}

class ParsedFileCacheTest : public testsupport::ContentTest {};

TEST_F(ParsedFileCacheTest, ABurstFileIsParsedOnceAndAgainAfterFileUtilsForgets) {
    write("Plist/burst.plist", burstWithParticles(30));
    EXPECT_EQ(ParticleSystem::create("Plist/burst.plist")->getTotalParticles(), 30);
    // Only the file on disk changes, so the next create still gives 30; the purge is what lets the
    // third one see 40.
    write("Plist/burst.plist", burstWithParticles(40));  // behind FileUtils' back
    EXPECT_EQ(ParticleSystem::create("Plist/burst.plist")->getTotalParticles(), 30);
    FileUtils::getInstance().purgeCachedEntries();
    EXPECT_EQ(ParticleSystem::create("Plist/burst.plist")->getTotalParticles(), 40);
}

TEST_F(ParsedFileCacheTest, AFailedParseIsNotKeptSoTheFileIsTriedAndNamedAgain) {
    ParsedFileCache<int> cache;
    int parses = 0;
    auto failing = [&parses](const std::string&) {
        ++parses;
        // An empty Parsed is how a parser reports failure. The cache then returns null and stores
        // nothing, so both calls for /a run the parser and parses reaches 2.
        return ParsedFileCache<int>::Parsed();
    };
    EXPECT_EQ(cache.get("/a", failing), nullptr);
    EXPECT_EQ(cache.get("/a", failing), nullptr);
    EXPECT_EQ(parses, 2);
    auto working = [&parses](const std::string& path) {
        ++parses;
        return std::make_shared<const int>(static_cast<int>(path.size()));
    };
    // The parsed value is the path's length, 3 for /ab. The second get is served from the cache,
    // so parses goes from 2 to 3 and not to 4, and size is 1 because /a was never stored.
    EXPECT_EQ(*cache.get("/ab", working), 3);
    EXPECT_EQ(*cache.get("/ab", working), 3);
    EXPECT_EQ(parses, 3);
    EXPECT_EQ(cache.size(), 1u);

    // The text stops inside a key, so parsing fails, and as no failed result is kept both creates
    // report it.
    write("Plist/broken.plist", "<plist><dict><key>");
    testsupport::LogCapture log;
    ParticleSystem::create("Plist/broken.plist");
    ParticleSystem::create("Plist/broken.plist");
    EXPECT_EQ(log.count("broken.plist"), 2) << "each burst of a broken file names it";
}

}  // namespace
