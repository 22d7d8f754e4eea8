/*
 * Makes the same few changes to a profile saved on disk and to one held in a MemoryProfileStore,
 * and checks that both end up as the same text. setProfileStore decides where UserData loads and
 * saves, and nullptr brings back the disk. Order matters: a test installs the store and then calls
 * reload, so the profile is read anew from the place just chosen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/file_utils.h"
#include "player/profile_store.h"
#include "player/user_data.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"

namespace {

using testsupport::ProfileSandbox;

// A profile with something in every kind of value: numbers, the star list, props, a flag.
void playSomeLevels(UserData* profile) {
    profile->addGold(123);
    profile->setMapStar(1, 3);
    profile->setMapStar(2, 1);
    profile->addProps(6, 2);
    profile->isFirstFail = false;
    ASSERT_TRUE(profile->saveData());
}

int fileCount(const std::string& dir) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++count;
    }
    return count;
}

class ProfileStoreTest : public ::testing::Test {
protected:
    // The installed store outlives a test, so it is taken out here, or the next test would save to
    // memory as well.
    ~ProfileStoreTest() override { setProfileStore(nullptr); }

    ProfileSandbox sandbox;
    std::shared_ptr<MemoryProfileStore> memory = std::make_shared<MemoryProfileStore>();
};

TEST_F(ProfileStoreTest, InMemoryTheProfileIsTheTextTheFileWouldHoldAndNothingTouchesTheDisk) {
    playSomeLevels(sandbox.profile());  // on the disk, as the game saves
    const std::string onDisk = engine::FileUtils::getInstance().getStringFromFile(sandbox.profilePath());
    ASSERT_FALSE(onDisk.empty());
    // The text is held in onDisk by now; emptying the folder lets the later count of 0 show that
    // the memory profile wrote nothing.
    std::filesystem::remove_all(sandbox.dir.path());
    std::filesystem::create_directories(sandbox.dir.path());

    setProfileStore(memory);
    UserData* profile = sandbox.reload();  // a new player: no profile kept yet
    EXPECT_EQ(profile->getGold(), 50);
    playSomeLevels(profile);
    ASSERT_NE(memory->text(sandbox.profilePath()), nullptr);
    EXPECT_EQ(*memory->text(sandbox.profilePath()), onDisk);
    EXPECT_EQ(fileCount(sandbox.dir.path()), 0) << "a profile in memory writes no file";

    profile = sandbox.reload();  // read back from memory
    EXPECT_EQ(profile->getGold(), 173);
    EXPECT_EQ(profile->getMapStar(1), 3);
    EXPECT_EQ(profile->getMapStar(2), 1);
    EXPECT_EQ(profile->getPropsCnt(6), 2);
    EXPECT_FALSE(profile->isFirstFail);

    memory->clear();
    EXPECT_EQ(sandbox.reload()->getGold(), 50) << "cleared, the store holds no player";
}

TEST_F(ProfileStoreTest, WithoutAStoreInstalledTheProfileIsSavedCrashSafeOnTheDisk) {
    setProfileStore(memory);
    setProfileStore(nullptr);
    playSomeLevels(sandbox.profile());
    playSomeLevels(sandbox.profile());
    EXPECT_TRUE(std::filesystem::exists(sandbox.profilePath()));
    EXPECT_TRUE(std::filesystem::exists(sandbox.profilePath() + ".bak")) << "the previous save is the backup";
    EXPECT_EQ(memory->text(sandbox.profilePath()), nullptr);
    // 50 at the start plus 123 for each of the two calls makes 296, read back from the disk.
    EXPECT_EQ(sandbox.reload()->getGold(), 296);
}

}  // namespace
