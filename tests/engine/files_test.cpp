#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/file_utils.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using engine::FileUtils;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// A resource root with two folders that both hold "same.txt", and a few files of their own.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files().resetForTests();
        root.write("first/same.txt", "from first");
        root.write("second/same.txt", "from second");
        root.write("second/only_second.txt", "second only");
        root.write("at_root.txt", "root");
        root.write("first/sub/deep.txt", "deep");
        files().setDefaultResourceRootPath(root.path());
    }
    void TearDown() override { files().resetForTests(); }
    static FileUtils& files() { return FileUtils::getInstance(); }

    TempDir root;
    TempDir elsewhere;
};

TEST_F(FileUtilsTest, EarlierSearchPathWins) {
    files().setSearchPaths({"first", "second"});
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from first");
    EXPECT_EQ(files().fullPathForFilename("same.txt"), root.file("first/same.txt"));

    files().setSearchPaths({"second/", "first/"});
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from second");
}

TEST_F(FileUtilsTest, LaterPathsAndTheRootAreTriedInTurn) {
    files().setSearchPaths({"first", "second"});
    EXPECT_EQ(files().getStringFromFile("only_second.txt"), "second only");
    EXPECT_EQ(files().getStringFromFile("at_root.txt"), "root");
    EXPECT_EQ(files().getStringFromFile("sub/deep.txt"), "deep");
    EXPECT_EQ(files().fullPathForFilename("nowhere.txt"), "");
    EXPECT_FALSE(files().isFileExist("nowhere.txt"));
    // A folder is not a file.
    EXPECT_FALSE(files().isFileExist("sub"));
}

TEST_F(FileUtilsTest, AddSearchPathAtTheFrontTakesPriority) {
    files().setSearchPaths({"first"});
    files().addSearchPath("second", true);
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from second");
    files().setSearchPaths({"first"});
    files().addSearchPath("second");
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from first");
}

TEST_F(FileUtilsTest, AbsoluteNamesBypassTheSearchPaths) {
    elsewhere.write("same.txt", "absolute");
    files().setSearchPaths({"first", "second"});
    EXPECT_EQ(files().getStringFromFile(elsewhere.file("same.txt")), "absolute");
    EXPECT_EQ(files().fullPathForFilename(elsewhere.file("same.txt")), elsewhere.file("same.txt"));
    EXPECT_TRUE(files().isFileExist(elsewhere.file("same.txt")));

    // An absolute search path is used as it stands, not under the root.
    files().setSearchPaths({elsewhere.path()});
    EXPECT_EQ(files().getStringFromFile("same.txt"), "absolute");
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyDataAndOneLineNamingIt) {
    files().setSearchPaths({"first"});
    LogCapture log;
    EXPECT_TRUE(files().getDataFromFile("missing/thing.bin").empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("missing/thing.bin"), 1);
    log.clear();
    EXPECT_EQ(files().getStringFromFile("missing.txt"), "");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("missing.txt"), 1);
}

TEST_F(FileUtilsTest, BinaryDataIsReadWhole) {
    const std::string bytes("a\0b\xff\n\r", 6);
    root.write("bin.dat", bytes);
    const auto data = files().getDataFromFile("bin.dat");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    root.write("empty.dat", "");
    LogCapture log;
    EXPECT_TRUE(files().getDataFromFile("empty.dat").empty());
    EXPECT_TRUE(log.lines().empty()) << "an empty file is not an error";
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedOnFirstUse) {
    const std::string dir = elsewhere.path() + "nested/save";
    files().setWritablePath(dir);
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(files().getWritablePath(), dir + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST_F(FileUtilsTest, WrittenFileReplacesTheOldOneWhole) {
    files().setWritablePath(elsewhere.path());
    const std::string path = files().getWritablePath() + "out.txt";
    ASSERT_TRUE(files().writeStringToFile("a long first version", path));
    ASSERT_TRUE(files().writeStringToFile("short", path));
    EXPECT_EQ(files().getStringFromFile(path), "short");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FileUtilsTest, WriteIntoAMissingFolderFailsWithOneLine) {
    const std::string path = elsewhere.path() + "no/such/folder/out.txt";
    LogCapture log;
    EXPECT_FALSE(files().writeStringToFile("x", path));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count(path), 1);
}

}  // namespace
