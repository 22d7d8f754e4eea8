/*
 * Recreates on disk the states that an interrupted save or a damaged file can leave, then loads
 * the profile again and checks its gold. The fixture first makes a main file and a backup with the
 * same content; the tests then break or bypass them through ProfileFile, plain file calls or raw
 * text written into the sandbox directory. Gold tells the sources apart: 321 is the saved profile,
 * 9999 a save that never finished, 50 the defaults. Log lines and the files left on disk show
 * which recovery path ran.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/file_utils.h"
#include "player/profile_file.h"
#include "player/user_data.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"

namespace {

using testsupport::ProfileSandbox;

// Killing the game in the middle of a save, or finding a broken file on the next start.
class ProfileCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A profile with 321 gold saved twice, so that both the file and its backup exist.
        UserData* profile = sandbox.profile();
        // A new profile holds 50 gold, so this gives 50 + 271 = 321, which cannot be mistaken for
        // the defaults.
        profile->addGold(271);
        ASSERT_TRUE(profile->saveData());
        // Nothing changes between the two saves, so file and backup are equal byte for byte and
        // goodFile can be compared with either.
        ASSERT_TRUE(profile->saveData());
        goodFile = sandbox.dir.read("user.xml");
        ASSERT_EQ(sandbox.dir.read("user.xml.bak"), goodFile);
    }

    // Only the gold differs from the last saved file, so a load that picked up this text would
    // show the given amount.
    std::string xmlWithGold(int gold) {
        engine::ValueMap dict = sandbox.savedFile();
        dict["gold"] = gold;
        return engine::FileUtils::getInstance().valueMapToXml(dict);
    }

    ProfileSandbox sandbox;
    // Built from the sandbox's directory, so it must stay declared after sandbox: members are
    // initialized in declaration order.
    ProfileFile file{sandbox.dir.file("user.xml")};
    std::string goodFile;
};

TEST_F(ProfileCrashTest, ASaveKeepsThePreviousFileAsTheBackup) {
    sandbox.profile()->addGold(1000);
    ASSERT_TRUE(sandbox.profile()->saveData());
    EXPECT_EQ(sandbox.dir.read("user.xml.bak"), goodFile);
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 1321);
    EXPECT_EQ(sandbox.dir.read("user.xml.tmp"), "") << "no temporary file is left behind";
}

TEST_F(ProfileCrashTest, KilledAfterWritingTheTemporaryFileTheOldProfileIsIntact) {
    ASSERT_TRUE(file.writeTemporary(xmlWithGold(9999)));  // ... and the process dies here

    EXPECT_EQ(sandbox.dir.read("user.xml"), goodFile);
    EXPECT_EQ(sandbox.reload()->getGold(), 321);
}

TEST_F(ProfileCrashTest, KilledHalfwayThroughTheTemporaryFileTheOldProfileIsIntact) {
    const std::string xml = xmlWithGold(9999);
    sandbox.dir.write("user.xml.tmp", xml.substr(0, xml.size() / 2));

    EXPECT_EQ(sandbox.reload()->getGold(), 321);
    sandbox.profile()->addGold(1);
    ASSERT_TRUE(sandbox.profile()->saveData()) << "a stale temporary file does not block the next save";
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 322);
}

TEST_F(ProfileCrashTest, KilledBetweenTheTwoRenamesTheBackupIsLoadedAndTheFileRestored) {
    ASSERT_TRUE(file.writeTemporary(xmlWithGold(9999)));
    // The rename lands on the existing backup, which POSIX replaces in one step. Now user.xml is
    // gone while the complete temporary file with 9999 gold still lies beside the backup.
    ASSERT_EQ(std::rename(file.path().c_str(), file.backupPath().c_str()),
              0);  // first rename done, then killed
    testsupport::LogCapture log;

    // The backup wins even over a complete temporary file: 321, not 9999.
    EXPECT_EQ(sandbox.reload()->getGold(), 321);
    EXPECT_EQ(log.count("user.xml is missing; loaded"), 1);
    EXPECT_EQ(sandbox.dir.read("user.xml.bak"), goodFile);
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 321) << "the main file is whole again";
}

TEST_F(ProfileCrashTest, ACorruptFileIsMovedAsideAndTheBackupLoadedWithoutOverwritingAnything) {
    // The text breaks off inside the gold entry, so a lenient parser could report 5 gold instead
    // of failing.
    const std::string garbage = "<?xml version=\"1.0\"?><plist><dict><key>gold</key><integer>5";
    sandbox.dir.write("user.xml", garbage);
    testsupport::LogCapture log;

    EXPECT_EQ(sandbox.reload()->getGold(), 321);

    EXPECT_EQ(sandbox.dir.read("user.xml.corrupt"), garbage);
    // Restoring the main file must not rotate the garbage into the backup, the one good copy left.
    EXPECT_EQ(sandbox.dir.read("user.xml.bak"), goodFile);
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 321);
    EXPECT_EQ(log.count("user.xml does not parse; moved aside; loaded " + file.backupPath()), 1);

    sandbox.profile()->addGold(1);
    ASSERT_TRUE(sandbox.profile()->saveData());
    EXPECT_EQ(sandbox.dir.read("user.xml.corrupt"), garbage) << "later saves leave the broken file alone";
}

TEST_F(ProfileCrashTest, ACorruptFileWithoutBackupGivesTheDefaults) {
    std::remove(file.backupPath().c_str());
    sandbox.dir.write("user.xml", "");  // a file the system cut to nothing
    testsupport::LogCapture log;

    EXPECT_EQ(sandbox.reload()->getGold(), 50);
    EXPECT_EQ(log.count("does not parse; moved aside; loaded the defaults"), 1);
    // The defaults are written back during the load, without a call to saveData.
    EXPECT_TRUE(file.mainExists());
    EXPECT_EQ(sandbox.dir.read("user.xml.corrupt"), "");
}

TEST_F(ProfileCrashTest, AMissingFileWithABrokenBackupGivesTheDefaultsAndSaysSo) {
    std::remove(file.path().c_str());
    sandbox.dir.write("user.xml.bak", "<plist><dict><key>gold</key>");
    testsupport::LogCapture log;

    EXPECT_EQ(sandbox.reload()->getGold(), 50);
    EXPECT_EQ(log.count("user.xml is missing and " + file.backupPath() + " does not parse"), 1);
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 50);
}

TEST_F(ProfileCrashTest, EveryBrokenFileIsKept) {
    sandbox.dir.write("user.xml", "first");
    sandbox.reload();
    // The first reload restored a whole user.xml, so this breaks it a second time. The name
    // user.xml.corrupt is taken by then, and the second broken file gets the suffix .2.
    sandbox.dir.write("user.xml", "second");
    sandbox.reload();
    EXPECT_EQ(sandbox.dir.read("user.xml.corrupt"), "first");
    EXPECT_EQ(sandbox.dir.read("user.xml.corrupt.2"), "second");
}

TEST_F(ProfileCrashTest, ASaveOverABrokenFileNeverMakesItTheBackup) {
    // The profile in memory is still good. The save therefore has to check the file on disk before
    // rotating it, or this text would replace the good backup.
    sandbox.dir.write("user.xml", "broken while the game ran");
    sandbox.profile()->addGold(1);
    ASSERT_TRUE(sandbox.profile()->saveData());

    EXPECT_EQ(sandbox.dir.read("user.xml.bak"), goodFile);
    EXPECT_EQ(sandbox.dir.read("user.xml.corrupt"), "broken while the game ran");
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 322);
}

TEST_F(ProfileCrashTest, AnUnwritableDirectoryFailsTheSaveAndKeepsTheFiles) {
    // The folder does not exist, so nothing can be created under this path and save has to return
    // false.
    const ProfileFile nowhere(sandbox.dir.file("missing-folder/user.xml"));
    testsupport::LogCapture log;
    EXPECT_FALSE(nowhere.save(sandbox.savedFile()));
    EXPECT_EQ(log.count("cannot create"), 1);
    EXPECT_EQ(sandbox.dir.read("user.xml"), goodFile);
}

}  // namespace
