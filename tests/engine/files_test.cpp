/*
 * Checks how FileUtils turns a name into a path, reads and writes files, and remembers lookups
 * until something makes it forget them. FileUtils is a single shared object, so the fixture resets
 * it before and after each test and points it at a fresh temporary resource root. Files made
 * through TempDir or std::filesystem bypass FileUtils, while those made through its own calls are
 * known to it, and the lookup tests depend on that difference. The parameterised test at the end
 * plants a file behind a remembered miss, applies one change from a table, and checks whether the
 * miss is looked up again.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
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
    // The reset comes first because the shared object still carries what an earlier test may have
    // set. The root is set last, when its files are in place, so no lookup can have been
    // remembered before they existed.
    void SetUp() override {
        files().resetForTests();
        root.write("first/same.txt", "from first");
        root.write("second/same.txt", "from second");
        root.write("second/only_second.txt", "second only");
        root.write("at_root.txt", "root");
        root.write("first/sub/deep.txt", "deep");
        files().setDefaultResourceRootPath(root.path());
    }
    // No search path, root or remembered lookup may outlast the temporary folders it points into.
    void TearDown() override { files().resetForTests(); }
    static FileUtils& files() { return FileUtils::getInstance(); }

    TempDir root;
    // This folder lies outside the resource root, so a relative name does not reach it unless a
    // test makes it a search path.
    TempDir elsewhere;
};

TEST_F(FileUtilsTest, EarlierSearchPathWins) {
    files().setSearchPaths({"first", "second"});
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from first");
    EXPECT_EQ(files().fullPathForFilename("same.txt"), root.file("first/same.txt"));

    // A trailing slash is accepted and makes no difference to the lookup. The order alone decides
    // which same.txt is found.
    files().setSearchPaths({"second/", "first/"});
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from second");
}

TEST_F(FileUtilsTest, LaterPathsAndTheRootAreTriedInTurn) {
    files().setSearchPaths({"first", "second"});
    EXPECT_EQ(files().getStringFromFile("only_second.txt"), "second only");
    // The file is in neither folder. The root itself is tried after the search paths, without
    // being listed.
    EXPECT_EQ(files().getStringFromFile("at_root.txt"), "root");
    EXPECT_EQ(files().getStringFromFile("sub/deep.txt"), "deep");
    // A failed lookup gives an empty string, so callers must test for that before they use the
    // path.
    EXPECT_EQ(files().fullPathForFilename("nowhere.txt"), "");
    EXPECT_FALSE(files().isFileExist("nowhere.txt"));
    // A folder is not a file.
    EXPECT_FALSE(files().isFileExist("sub"));
}

TEST_F(FileUtilsTest, AddSearchPathAtTheFrontTakesPriority) {
    files().setSearchPaths({"first"});
    files().addSearchPath("second", true);
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from second");
    // Setting the paths replaces the whole list, so the "second" put in front above is gone, and
    // the next call appends it behind "first".
    files().setSearchPaths({"first"});
    files().addSearchPath("second");
    EXPECT_EQ(files().getStringFromFile("same.txt"), "from first");
}

TEST_F(FileUtilsTest, AbsoluteNamesBypassTheSearchPaths) {
    elsewhere.write("same.txt", "absolute");
    // Both folders hold a same.txt too, so an absolute name that went through the search would
    // come back with the wrong text.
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
    // Cleared so that the line from the first read is not counted for the second.
    log.clear();
    EXPECT_EQ(files().getStringFromFile("missing.txt"), "");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("missing.txt"), 1);
}

TEST_F(FileUtilsTest, BinaryDataIsReadWhole) {
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // only "a". The six bytes also hold 0xff and line ends, which a text conversion might change.
    const std::string bytes("a\0b\xff\n\r", 6);
    root.write("bin.dat", bytes);
    const auto data = files().getDataFromFile("bin.dat");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    root.write("empty.dat", "");
    LogCapture log;
    // An empty file and a missing one give the same empty result. Only the log line tells them
    // apart.
    EXPECT_TRUE(files().getDataFromFile("empty.dat").empty());
    EXPECT_TRUE(log.lines().empty()) << "an empty file is not an error";
}

TEST_F(FileUtilsTest, WritableDirectoryIsCreatedOnFirstUse) {
    const std::string dir = elsewhere.path() + "nested/save";
    files().setWritablePath(dir);
    // This has to be checked before getWritablePath(), because asking for the path is what creates
    // the folder, here with its missing parent. Setting it only stores the name.
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(files().getWritablePath(), dir + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST_F(FileUtilsTest, WrittenFileReplacesTheOldOneWhole) {
    files().setWritablePath(elsewhere.path());
    const std::string path = files().getWritablePath() + "out.txt";
    ASSERT_TRUE(files().writeStringToFile("a long first version", path));
    // The second text is shorter on purpose. Written over the old bytes without cutting the file,
    // it would read "shortg first version".
    ASSERT_TRUE(files().writeStringToFile("short", path));
    EXPECT_EQ(files().getStringFromFile(path), "short");
    // No helper file of that name may remain beside the target after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FileUtilsTest, WriteIntoAMissingFolderFailsWithOneLine) {
    const std::string path = elsewhere.path() + "no/such/folder/out.txt";
    LogCapture log;
    // Writing does not create parent folders, unlike getWritablePath(). The failure is reported by
    // the return value as well as in the log.
    EXPECT_FALSE(files().writeStringToFile("x", path));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count(path), 1);
}

// --- Remembered lookups ---------------------------------------------------------------------------

TEST_F(FileUtilsTest, ANameFoundNowhereIsFoundOnceItIsWrittenThroughFileUtils) {
    files().setSearchPaths({"first", "second"});
    // This lookup matters for its side effect: the miss is now remembered, and the write below has
    // to undo it.
    EXPECT_EQ(files().fullPathForFilename("later.txt"), "");
    ASSERT_TRUE(files().writeStringToFile("now here", root.file("second/later.txt")));
    EXPECT_EQ(files().fullPathForFilename("later.txt"), root.file("second/later.txt"));
    EXPECT_EQ(files().getStringFromFile("later.txt"), "now here");

    // A file written into an earlier search path takes over the name.
    EXPECT_EQ(files().fullPathForFilename("only_second.txt"), root.file("second/only_second.txt"));
    // The lookup just above remembered the copy in "second". That hit has to be forgotten as well
    // as misses, or the new file in the earlier folder would stay hidden.
    ASSERT_TRUE(files().writeStringToFile("first now", root.file("first/only_second.txt")));
    EXPECT_EQ(files().getStringFromFile("only_second.txt"), "first now");
}

TEST_F(FileUtilsTest, AFileRemovedThroughFileUtilsIsNoLongerFound) {
    files().setSearchPaths({"first", "second"});
    EXPECT_EQ(files().fullPathForFilename("same.txt"), root.file("first/same.txt"));
    ASSERT_TRUE(files().removeFile(root.file("first/same.txt")));
    // The remembered path would now point at a deleted file. Looked up afresh, the name falls
    // through to the next search path.
    EXPECT_EQ(files().fullPathForFilename("same.txt"), root.file("second/same.txt"));
    EXPECT_FALSE(std::filesystem::exists(root.file("first/same.txt")));

    LogCapture log;
    EXPECT_FALSE(files().removeFile(root.file("first/same.txt")));
    EXPECT_FALSE(files().removeFile(root.file("first")));  // a folder is not removed
    EXPECT_TRUE(std::filesystem::is_directory(root.file("first")));
    // Each refused removal logs one line of its own, the first for a file already gone and the
    // second for a folder. Only the first contains the full file name, hence the count of 1 below.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count(root.file("first/same.txt")), 1);
}

TEST_F(FileUtilsTest, FilesChangedBehindFileUtilsBackAreSeenAfterPurgeCachedEntries) {
    files().setSearchPaths({"first", "second"});
    EXPECT_EQ(files().fullPathForFilename("late.txt"), "");
    EXPECT_EQ(files().fullPathForFilename("same.txt"), root.file("first/same.txt"));
    // Neither change goes through FileUtils, so it has no means of noticing them.
    root.write("second/late.txt", "late");
    std::filesystem::remove(root.file("first/same.txt"));
    // Remembered: no file-system call answers these until the lookups are forgotten.
    EXPECT_EQ(files().fullPathForFilename("late.txt"), "");
    EXPECT_EQ(files().fullPathForFilename("same.txt"), root.file("first/same.txt"));

    files().purgeCachedEntries();
    EXPECT_EQ(files().fullPathForFilename("late.txt"), root.file("second/late.txt"));
    EXPECT_EQ(files().fullPathForFilename("same.txt"), root.file("second/same.txt"));
    // Absolute names are never remembered.
    std::filesystem::remove(root.file("second/late.txt"));
    EXPECT_FALSE(files().isFileExist(root.file("second/late.txt")));
}

// One row of the table: an action to apply between two lookups and what it should do to a
// remembered miss. The label appears in failure messages and, stripped to letters and digits,
// becomes the test's name, so labels must still differ after that.
struct ForgetCase {
    const char* label;
    std::function<void(FileUtils&, const TempDir& root, const TempDir& elsewhere)> change;
    bool forgets;  // the remembered miss is looked up again
};

// Takes the folders and resets from FileUtilsTest and adds only the table row as parameter, so
// each row runs against its own fresh root.
class FileUtilsForgetTest : public FileUtilsTest, public ::testing::WithParamInterface<ForgetCase> {};

TEST_P(FileUtilsForgetTest, AMissIsLookedUpAgainOnlyAfterAChange) {
    const ForgetCase& c = GetParam();
    files().setSearchPaths({"first", "second"});
    // Set before the first lookup, so that the rows which set it again find a known directory to
    // repeat or to replace.
    files().setWritablePath(elsewhere.path());
    EXPECT_EQ(files().fullPathForFilename("late.txt"), "");
    // Read after the setup, which may itself have moved it on. Only the row's own change lies
    // between this value and the comparison at the end.
    const uint64_t generation = files().getCacheGeneration();
    root.write("second/late.txt", "late");  // behind FileUtils' back
    c.change(files(), root, elsewhere);
    // The file exists by now in each case. An empty answer therefore means that the old miss was
    // remembered, not that the search failed.
    EXPECT_EQ(files().fullPathForFilename("late.txt"), c.forgets ? root.file("second/late.txt") : "")
        << c.label;
    // The generation must move exactly when lookups are forgotten: a missed step would leave its
    // users with stale paths, and a needless one would make them look again for nothing.
    EXPECT_EQ(files().getCacheGeneration() != generation, c.forgets) << c.label;
}

// Rows that forget must leave "second" searchable under the original root, because late.txt is
// found only there.
const ForgetCase kForgetCases[] = {
    {"other search paths", [](FileUtils& f, const TempDir&, const TempDir&) { f.setSearchPaths({"second"}); },
     true},
    {"the same search paths again",
     [](FileUtils& f, const TempDir&, const TempDir&) {
         // "first/" and "first" name the same folder, so this list equals the one already set and
         // must not cost the remembered lookups.
         f.setSearchPaths({"first/", "second"});
     },
     false},
    {"an added search path", [](FileUtils& f, const TempDir&, const TempDir&) { f.addSearchPath("third"); },
     true},
    {"another root and back",
     [](FileUtils& f, const TempDir& root, const TempDir& elsewhere) {
         // The root ends up where it began, but each of the two calls is a change in itself, so
         // the lookups are dropped all the same.
         f.setDefaultResourceRootPath(elsewhere.path());
         f.setDefaultResourceRootPath(root.path());
     },
     true},
    {"the same root again",
     [](FileUtils& f, const TempDir& root, const TempDir&) { f.setDefaultResourceRootPath(root.path()); },
     false},
    {"another writable directory",
     [](FileUtils& f, const TempDir& root, const TempDir&) { f.setWritablePath(root.path()); }, true},
    {"the same writable directory again",
     [](FileUtils& f, const TempDir&, const TempDir& elsewhere) { f.setWritablePath(elsewhere.path()); },
     false},
    {"a file written elsewhere",
     [](FileUtils& f, const TempDir&, const TempDir& elsewhere) {
         // The file lies outside every search path and could not answer the name. A successful
         // write forgets the lookups without regard to where it went.
         f.writeStringToFile("x", elsewhere.file("other.txt"));
     },
     true},
    {"a file removed",
     [](FileUtils& f, const TempDir& root, const TempDir&) { f.removeFile(root.file("at_root.txt")); }, true},
    {"a failed write",
     [](FileUtils& f, const TempDir&, const TempDir& elsewhere) {
         // The folder does not exist, so nothing on disk changes and there is no reason to forget.
         f.writeStringToFile("x", elsewhere.file("no/such/folder/x.txt"));
     },
     false},
    {"a read", [](FileUtils& f, const TempDir&, const TempDir&) { f.getStringFromFile("same.txt"); }, false},
};

INSTANTIATE_TEST_SUITE_P(Changes, FileUtilsForgetTest, ::testing::ValuesIn(kForgetCases),
                         [](const ::testing::TestParamInfo<ForgetCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces are dropped: "a failed write" becomes
                             // "afailedwrite".
                             std::string name;
                             // The cast below is needed because isalnum() is undefined for
                             // negative values, which a plain char can hold.
                             for (const char* p = info.param.label; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
