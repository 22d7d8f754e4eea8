// The pellmoor executable's start and end: its command line refused word by word with a message
// on stderr, the folders it stands on checked before a game starts, where the profile lives from
// run to run and where throwaway ones go, and the runs whose profile or screenshot could not be
// written ending with a failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app_run.h"
#include "desktop_fixture.h"
#include "support/temp_dir.h"

namespace desktoptest {
namespace {

namespace fs = std::filesystem;

// An absolute or relative path is taken as the macro gives it. withTrace and the tests put it
// between single quotes, so a blank in the checkout's path does not split the option.
const std::string kTrace = std::string(PELLMOOR_DESKTOP_DATA) + "/level1_from_launch.trace";
const std::string kResources = std::string(PELLMOOR_SOURCE_DIR) + "/Resources";
// The trailing space matters: the tests append the profile path directly and look for the joined
// text.
constexpr const char* kSaveFailed = "the profile could not be saved to ";

// Options with "{trace}" standing for the recorded level 1.
std::string withTrace(std::string options) {
    // The first "{trace}" is replaced, and options without one come back unchanged, so the same
    // helper serves runs that replay nothing.
    const std::size_t at = options.find("{trace}");
    if (at != std::string::npos) options.replace(at, 7, "'" + kTrace + "'");
    return options;
}

// "gold 160, energy 4, stars 1" -> "gold 160" and "stars 1", the figures a later start must show.
std::string goldAndStars(const std::string& figures) {
    // Energy is cut out so that two runs can be compared even when it differs. For "gold 160,
    // energy 4, stars 1" the marks are found at 8 and 20, and the result is "gold 160, stars 1".
    const std::size_t energy = figures.find(", energy");
    const std::size_t stars = figures.find("stars ");
    // An empty string tells the caller that the line was missing or had another form. The tests
    // assert that it is not empty before comparing, since two empty results would otherwise count
    // as equal.
    if (energy == std::string::npos || stars == std::string::npos) return "";
    return figures.substr(0, energy) + ", " + figures.substr(stars);
}

// The throwaway folders of pellmoor's own under a temporary folder.
std::vector<std::string> playFoldersIn(const std::string& folder) {
    std::vector<std::string> found;
    // The search looks at direct entries of the folder, not inside subfolders, and rfind with
    // position 0 is a plain "starts with" test. A folder that does not exist makes the iterator
    // throw, which fails the test.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("pellmoor-play-", 0) == 0) found.push_back(entry.path());
    return found;
}

// --- The command line ------------------------------------------------------------------------------

struct Refused {
    // Becomes the suffix of the test's name, so it must be unique within the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    const char* options;
    // A fragment is enough; cases that differ by the rejected word alone quote just that part of
    // the message.
    const char* said;  // on stderr
};

class CommandLineRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandLineRefusalTest, ExitsWithTwoAndSaysWhyOnStderr) {
    const Refused& bad = GetParam();
    const testsupport::TempDir profile;
    // The profile is passed as an option too, which is why the table can provoke the clash with
    // --fresh-profile without naming a profile itself.
    const RunResult result = runApp(profile.path(), bad.options);
    // Exit code 2 stands for a run refused before it began; the tests further down expect 1 for
    // failures that show up later.
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.errors.find(bad.said), std::string::npos) << result.output;
    EXPECT_NE(result.errors.find("see pellmoor --help"), std::string::npos) << result.output;
    EXPECT_EQ(result.errors.find("usage:"), std::string::npos) << "a hint, not the whole usage\n" << result.output;
    // The output field holds stdout and stderr together, so equal lengths mean that stdout
    // contributed nothing.
    EXPECT_EQ(result.output.size(), result.errors.size()) << "nothing on stdout\n" << result.output;
    // The refusal has to come before the profile is first written, or a mistyped command would
    // leave a new profile behind.
    EXPECT_FALSE(fs::exists(profile.file("user.xml"))) << "no game was started";
}

// Several values sit one step outside a limit: level 0 and 53 around 1 to 52, window sides 99 and
// 16385 around 100 to 16384, and the seed 18446744073709551616, which is 2^64 and so one more than
// 64 bits can hold. Others check that a number must be the whole word: "5x" and "+5" are refused
// rather than read as 5.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineRefusalTest,
    ::testing::Values(
        Refused{"UnknownOption", "--bogus", "unknown option --bogus"},
        Refused{"UnknownWordAfterAFlag", "--fullscreen 1", "unknown option 1"},
        Refused{"NegativeQuitAt", "--quit-at -5", "--quit-at takes a frame from 1 to 1000000000, not \"-5\""},
        Refused{"QuitAtNothing", "--quit-at abc", "--quit-at takes a frame from 1 to 1000000000, not \"abc\""},
        Refused{"QuitAtPastTheLastFrame", "--quit-at 1000000001", "--quit-at takes a frame from 1 to 1000000000"},
        Refused{"NegativeScreenshotFrame", "--screenshot-at -1:f.png", "not \"-1:f.png\""},
        Refused{"OverflowingScreenshotFrame", "--screenshot-at 99999999999999999999:f.png",
                "not \"99999999999999999999:f.png\""},
        Refused{"ScreenshotAtFrameZero", "--screenshot-at 0:x.png", "--screenshot-at takes FRAME:FILE"},
        Refused{"ScreenshotWithoutFile", "--screenshot-at 12", "not \"12\""},
        Refused{"ScreenshotWithoutFrame", "--screenshot-at :x.png", "not \":x.png\""},
        Refused{"LevelZero", "--level 0", "--level takes 1 to 52, not \"0\""},
        Refused{"LevelPastTheLast", "--level 53", "--level takes 1 to 52, not \"53\""},
        Refused{"LevelWithTrailingText", "--level 5x", "--level takes 1 to 52, not \"5x\""},
        Refused{"LevelWithAPlus", "--level +5", "--level takes 1 to 52, not \"+5\""},
        Refused{"LevelWithoutValue", "--level", "--level needs a value: 1 to 52"},
        Refused{"NegativeSeed", "--seed -1", "--seed takes 0 to 18446744073709551615, not \"-1\""},
        Refused{"OverflowingSeed", "--seed 18446744073709551616", "not \"18446744073709551616\""},
        Refused{"UnknownRenderDriver", "--render-driver bogus",
                "--render-driver takes software, opengl, opengles2 or opengles, not \"bogus\""},
        Refused{"WindowSizeWithoutHeight", "--window-size 540", "--window-size takes WIDTHxHEIGHT"},
        Refused{"WindowTooNarrow", "--window-size 99x960", "each 100 to 16384, not \"99x960\""},
        Refused{"WindowTooTall", "--window-size 540x16385", "not \"540x16385\""},
        Refused{"UnknownDialogAnswer", "--dialog-answer maybe", "--dialog-answer takes yes, no or ask"},
        Refused{"EmptyDataFolder", "--data ''", "--data takes a folder, not \"\""},
        Refused{"ProfileAndFreshProfile", "--fresh-profile",  // runApp names a profile as well
                "--profile and --fresh-profile cannot be used together"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// Called through runAppWith with no environment changes, because runApp would add a profile
// option. Asking for help is a success, so its text belongs on stdout and stderr stays empty.
TEST(CommandLineTest, HelpListsTheOptionsOnStdoutAndExitsWithZero) {
    const RunResult result = runAppWith("", "--help");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.errors, "");
    for (const char* option : {"--profile DIR", "--fresh-profile", "--window-size WxH", "--fullscreen", "--level N"})
        EXPECT_NE(result.output.find(option), std::string::npos) << option << "\n" << result.output;
}

// --- The folders a run stands on --------------------------------------------------------------------

// A Resources folder made of links to the real one's files, less one file or folder.
class ResourcesWithout {
public:
    // The argument is a path relative to Resources, without a trailing slash. It can name a file
    // or a folder: "dialogue" drops dialogue/dialogueInfo.json through the "/" prefix check, while
    // a sibling whose name merely begins with "dialogue" would stay.
    explicit ResourcesWithout(const std::string& left) {
        for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
            const std::string relative = fs::relative(entry.path(), kResources).string();
            // Directories are skipped because they are made on demand for the files linked below
            // them. A folder whose files are all left out therefore does not appear in the copy.
            if (relative == left || relative.rfind(left + "/", 0) == 0 || entry.is_directory()) continue;
            // Parents come first, since create_symlink throws when the link's folder does not
            // exist.
            fs::create_directories(fs::path(_folder.file(relative)).parent_path());
            // A link target that is relative would be resolved from the link's own folder, so this
            // relies on kResources being an absolute path.
            fs::create_symlink(entry.path(), _folder.file(relative));
        }
    }
    const std::string& path() const { return _folder.path(); }

private:
    testsupport::TempDir _folder;
};

struct MissingData {
    const char* name;
    const char* left;   // left out of the Resources folder ("*": everything)
    // Searched for directly after the word "lacks ", so it must be the beginning of the list of
    // missing files, not just a name somewhere in it.
    const char* named;  // in the message
};

class MissingDataTest : public ::testing::TestWithParam<MissingData> {};

TEST_P(MissingDataTest, RefusedAtStartNamingTheFile) {
    const MissingData& missing = GetParam();
    const testsupport::TempDir empty;
    const bool everything = std::string(missing.left) == "*";
    // Built once, outside the loop, so both front ends read the same partial folder. It stays null
    // for "*", where the empty temporary folder serves as the data folder, and the next line must
    // not dereference it then.
    const auto partial = everything ? nullptr : std::make_unique<ResourcesWithout>(missing.left);
    const std::string data = everything ? empty.path() : partial->path();
    const testsupport::TempDir profile;
    // Both ways of running without a window are tried, because each has to make the check before
    // its game starts.
    for (const char* frontEnd : {"--headless", "--level 1"}) {
        const RunResult result = runApp(profile.path(), std::string(frontEnd) + " --data '" + data + "'");
        EXPECT_EQ(result.exitCode, 2) << frontEnd << "\n" << result.output;
        EXPECT_NE(result.errors.find("lacks " + std::string(missing.named)), std::string::npos)
            << frontEnd << "\n" << result.output;
        // The first newline must also be the last character, so the message is a single finished
        // line even when many files are missing.
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << "one line\n" << result.errors;
    }
}

// The empty folder shows that several missing files are listed with commas between them. For the
// first level the fragment runs on to " (the game", which shows that the list ends after that one
// name. Leaving out the dialogue folder must still be reported as the file needed from it.
INSTANTIATE_TEST_SUITE_P(
    Resources, MissingDataTest,
    ::testing::Values(MissingData{"EmptyFolder", "*", "data/itemInfo.json, data/enemyInfo.json"},
                      MissingData{"FirstLevel", "data/map_1-1.dat", "data/map_1-1.dat (the game"},
                      MissingData{"LastLevel", "data/map_4-15.dat", "data/map_4-15.dat"},
                      MissingData{"Catalogue", "data/itemInfo.json", "data/itemInfo.json"},
                      MissingData{"Dialogues", "dialogue", "dialogue/dialogueInfo.json"},
                      MissingData{"LoadingScreen", "pellmoorUI/Loading.csb", "pellmoorUI/Loading.csb"}),
    [](const ::testing::TestParamInfo<MissingData>& info) { return std::string(info.param.name); });

// A loading layout that reads but has no play button: the journey stops and says so.
TEST(DamagedDataTest, ALoadingScreenWithoutItsPlayButtonEndsTheJourneyWithAMessage) {
    // The real layout is left out first so that the path is free. Writing over a link would follow
    // it and overwrite the file in the source tree.
    const ResourcesWithout data("pellmoorUI/Loading.csb");
    const std::string layout =
        R"({"root": {"type": "Node", "name": "Loading", "size": [640, 1136], "children": []}})";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the app reads the file. The pellmoorUI folder exists here because other files in it were
    // linked; ofstream would not create it.
    std::ofstream(data.path() + "pellmoorUI/Loading.csb") << layout;
    const testsupport::TempDir profile;
    const RunResult result = runApp(profile.path(), "--headless --data '" + data.path() + "'");
    // The file exists, so the check at the start lets it pass, and the fault surfaces when the
    // screen is used. That makes it a failed run with code 1, not a refused one with code 2.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("the loading screen's play button is missing"), std::string::npos)
        << result.output;
}

struct Unwritable {
    const char* name;
    const char* profile;  // under a temporary folder holding a regular file "file"
    const char* said;
};

class UnwritableProfileTest : public ::testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableProfileTest, ANamedFolderThatCannotBeWrittenIsRefusedAtStart) {
    const Unwritable& bad = GetParam();
    const testsupport::TempDir folder;
    folder.write("file", "not a folder");
    for (const char* frontEnd : {"--headless", "--level 1"}) {
        // The bad path is handed over as a named profile, which the app must refuse instead of
        // falling back to another folder.
        const RunResult result = runApp(folder.file(bad.profile), frontEnd);
        EXPECT_EQ(result.exitCode, 2) << frontEnd << "\n" << result.output;
        // The message shows the folder with a slash added, even when the path given had none, so
        // the expected text adds it too.
        EXPECT_NE(result.errors.find("the profile folder " + folder.file(bad.profile) + "/ cannot be used: " +
                                     bad.said),
                  std::string::npos)
            << frontEnd << "\n" << result.output;
        EXPECT_EQ(result.output.find("t="), std::string::npos) << "no game was played\n" << result.output;
    }
    // The refused run must not have replaced or truncated the file that stands in the way.
    EXPECT_EQ(folder.read("file"), "not a folder");
}

// The two cases fail at different points: in the first the path itself exists but is a file, in
// the second its parent is a file, so no folder can be created below it.
INSTANTIATE_TEST_SUITE_P(Profiles, UnwritableProfileTest,
                         ::testing::Values(Unwritable{"ARegularFile", "file", "it is a file, not a folder"},
                                           Unwritable{"UnderARegularFile", "file/profile", "it cannot be made"}),
                         [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

// --- Saving at the end --------------------------------------------------------------------------------

// A folder that takes new files but not the profile's: its temporary file's name is taken by a
// folder, so every save of user.xml fails, for root as for anyone.
class ProfileThatCannotBeSaved {
public:
    // The file inside keeps the folder from being empty, so a plain remove or a rename onto that
    // name fails as well. An empty folder could be cleared away by std::remove, and the save might
    // then succeed.
    ProfileThatCannotBeSaved() { _folder.write("user.xml.tmp/blocks-the-save", ""); }
    const std::string& path() const { return _folder.path(); }

private:
    testsupport::TempDir _folder;
};

struct Ending {
    const char* name;
    const char* options;
    // Cases with a window are skipped on a machine without a display, while the headless ones
    // still run there.
    bool needsDisplay;
};

class FailedSaveTest : public ::testing::TestWithParam<Ending> {};

TEST_P(FailedSaveTest, IsSaidOnStderrAndFailsTheRun) {
    const Ending& ending = GetParam();
    if (ending.needsDisplay && !displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run";
    const ProfileThatCannotBeSaved profile;
    const RunResult result = runApp(profile.path(), withTrace(ending.options));
    // The folder itself is usable, so the game starts and the failure comes at the save. Hence 1,
    // not the 2 of a profile refused at the start.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.errors.find(kSaveFailed + profile.path() + "user.xml"), std::string::npos) << result.output;
    // The success message has two wordings, and a failed save may print neither of them; otherwise
    // the output would claim both outcomes.
    EXPECT_EQ(result.output.find("profile saved to"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("profile is saved to"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    FrontEnds, FailedSaveTest,
    ::testing::Values(Ending{"Window", "--unpaced --hidden --quit-at 5", true},
                      Ending{"HeadlessSteadyRun", "--headless --replay {trace} --quit-at 5", false},
                      Ending{"HeadlessLevel", "--level 1", false}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// --- Where the profile lives ----------------------------------------------------------------------------

// A new desktop user: an empty home, no XDG_DATA_HOME, and a temporary folder of the test's own.
class NewUserTest : public ::testing::Test {
protected:
    // The environment text is passed to the env command's place in front of the app. By default it
    // unsets XDG_DATA_HOME, so that a value from the developer's own session cannot lead the run
    // away from the test's home. A caller that passes its own text replaces that default, while
    // HOME and TMPDIR are set in either case.
    RunResult run(const std::string& options, const std::string& environment = "-u XDG_DATA_HOME") const {
        return runAppWith(environment + " HOME='" + _home.path() + "' TMPDIR='" + _tmp.path() + "'", options);
    }
    // The place under HOME that the XDG rules give when XDG_DATA_HOME is unset. It ends in a slash
    // because the app prints it that way and the tests compare the text.
    std::string desktopProfile() const { return _home.file(".local/share/pellmoor/"); }

    testsupport::TempDir _home;
    testsupport::TempDir _tmp;
};

// The recorded level 1 is won in the first run; the second starts with its stars and gold.
TEST_F(NewUserTest, TheWindowKeepsTheProfileInTheDataFolderFromRunToRun) {
    if (!displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run";
    // Unpaced and hidden let the run go through its frames quickly and out of sight; the replayed
    // input makes it play the same level each time.
    const std::string steady = "--unpaced --hidden --replay '" + kTrace + "' ";
    const RunResult first = run(steady + "--quit-at 2400");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_NE(first.output.find("profile folder " + desktopProfile() + " (kept from run to run)"), std::string::npos)
        << first.output;
    // These are the figures printed with the save at the end, reduced to the part that the next
    // start must show again.
    const std::string won = goldAndStars(profileFigures(first.output, "profile saved to "));
    ASSERT_FALSE(won.empty()) << first.output;
    ASSERT_EQ(won.find("stars 0"), std::string::npos) << "level 1 was won\n" << first.output;
    // The comma belongs to the search: without it "gold 500" would match as well. Together with
    // the star check this proves that the profile changed, so the comparison below cannot succeed
    // with two fresh profiles.
    ASSERT_EQ(won.find("gold 50,"), std::string::npos) << "the win paid gold\n" << first.output;
    EXPECT_TRUE(fs::exists(desktopProfile() + "user.xml"));

    // Two frames are too few to win the level again, so the stars and gold seen here must come
    // from the stored profile.
    const RunResult second = run(steady + "--quit-at 2");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // Reads the line about the profile found at the start, not the one about the save at the end,
    // so it checks loading rather than the second run's own result.
    EXPECT_EQ(goldAndStars(lineAfter(second.output, "profile in " + desktopProfile() + ": ")), won)
        << second.output;
    // A kept profile needs no throwaway folder, and neither run may have left one in TMPDIR.
    EXPECT_TRUE(playFoldersIn(_tmp.path()).empty());
}

TEST_F(NewUserTest, TheWindowUsesXdgDataHomeWhenItIsSet) {
    if (!displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run";
    const testsupport::TempDir data;
    // The second argument takes the place of the default that unsets the variable. The profile
    // must then appear in a pellmoor folder under it, and the one under HOME must not be made at
    // all.
    const RunResult result = run("--unpaced --hidden --quit-at 2", "XDG_DATA_HOME='" + data.path() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fs::exists(data.file("pellmoor/user.xml"))) << result.output;
    EXPECT_FALSE(fs::exists(desktopProfile())) << result.output;
}

TEST_F(NewUserTest, ADataFolderThatCannotBeMadeIsRefusedAtStart) {
    if (!displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run";
    // With .local a regular file, .local/share/pellmoor cannot be created, for root as for other
    // users, which removing write permission would not ensure.
    _home.write(".local", "a file where the folder should be");
    const RunResult result = run("--unpaced --hidden --quit-at 2");
    // The default folder was not named on the command line, and its refusal gives 1, unlike a bad
    // --profile, which gives 2.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.errors.find("the profile folder " + desktopProfile() + " cannot be used"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("Pellmoor: window"), std::string::npos) << result.output;
}

// Headless, a named profile is what carries the progress from run to run.
TEST_F(NewUserTest, HeadlessRunsKeepANamedProfileFromRunToRun) {
    const testsupport::TempDir profile;
    // The profile option is written out here because run() sets the environment but names no
    // profile. Without it a headless run would use a throwaway folder and carry nothing over.
    const std::string steady = "--headless --profile '" + profile.path() + "' --replay '" + kTrace + "' ";
    const RunResult first = run(steady);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string won = goldAndStars(profileFigures(first.output, "profile saved to "));
    ASSERT_FALSE(won.empty()) << first.output;
    ASSERT_EQ(won.find("stars 0"), std::string::npos) << "level 1 was won\n" << first.output;

    // Stopping after two frames leaves no time for a second win, so equal figures can only have
    // been read from the named folder.
    const RunResult second = run(steady + "--quit-at 2");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("profile folder " + profile.path() + " (kept from run to run)"), std::string::npos)
        << second.output;
    EXPECT_EQ(goldAndStars(lineAfter(second.output, "profile in " + profile.path() + ": ")), won)
        << second.output;
    EXPECT_FALSE(fs::exists(desktopProfile())) << "the desktop's profile is not touched";
}

struct Throwaway {
    const char* name;
    const char* options;
    bool needsDisplay;
};

// NewUserTest already brings in ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base and make the class ambiguous.
class ThrowawayProfileTest : public NewUserTest, public ::testing::WithParamInterface<Throwaway> {};

// A new player each time, in a folder that is named and gone when the run ends.
TEST_P(ThrowawayProfileTest, IsNamedAndRemovedAtExit) {
    // The underscore keeps this name from hiding the fixture's run(), which is called two lines
    // below.
    const Throwaway& run_ = GetParam();
    if (run_.needsDisplay && !displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run";
    const RunResult result = run(withTrace(run_.options));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string folder = lineAfter(result.output, "profile folder ");
    // Position 0 means the path begins with the test's TMPDIR, so the app honoured the variable
    // and the check for leftovers below looks in the right place.
    EXPECT_EQ(folder.rfind(_tmp.path() + "pellmoor-play-", 0), 0u) << result.output;
    EXPECT_NE(folder.find(" (a throwaway folder, removed at exit)"), std::string::npos) << result.output;
    // Looked at after the process has ended, so the removal at exit has had its chance; a folder
    // still there would pile up with each run.
    EXPECT_TRUE(playFoldersIn(_tmp.path()).empty()) << result.output;
    EXPECT_FALSE(fs::exists(desktopProfile())) << "the desktop's profile is not touched";
}

// The first two get a throwaway profile simply by naming none. The window keeps its profile by
// default, so it has to ask with --fresh-profile.
INSTANTIATE_TEST_SUITE_P(
    Runs, ThrowawayProfileTest,
    ::testing::Values(Throwaway{"Level", "--level 1", false}, Throwaway{"HeadlessSteadyRun", "--headless --replay {trace} --quit-at 5", false},
                      Throwaway{"FreshProfileInTheWindow", "--fresh-profile --unpaced --hidden --quit-at 5", true}),
    [](const ::testing::TestParamInfo<Throwaway>& info) { return std::string(info.param.name); });

// --- Screenshots ------------------------------------------------------------------------------------

struct Shot {
    const char* name;
    const char* options;  // {} stands for a temporary folder
    const char* said;
};

class ScreenshotFailureTest : public ::testing::TestWithParam<Shot> {};

TEST_P(ScreenshotFailureTest, FailsTheRun) {
    if (!displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run";
    const Shot& shot = GetParam();
    const testsupport::TempDir profile;
    std::string options = shot.options;
    // Each entry must contain "{}": if it were missing, find would return npos and replace would
    // throw. The temporary path ends in a slash, so "9:{}late.png" becomes a file directly inside
    // that folder.
    options.replace(options.find("{}"), 2, profile.path());
    const RunResult result = runApp(profile.path(), "--unpaced --hidden --quit-at 3 " + options);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.errors.find(shot.said), std::string::npos) << result.output;
    // A lost screenshot must not cost the player progress: the run goes on to its third frame and
    // saves, and the failure shows in the exit code and on stderr.
    EXPECT_NE(result.output.find("closed after 3 frames; profile saved"), std::string::npos)
        << "the game ran and kept its profile\n" << result.output;
}

// With the window closing after frame 3, frame 2 is reached but its file has no folder to go to,
// while frame 9 is never drawn. The two failures have separate messages.
INSTANTIATE_TEST_SUITE_P(
    Window, ScreenshotFailureTest,
    ::testing::Values(Shot{"FolderMissing", "--screenshot-at 2:{}no/such/folder/shot.png",
                           "the screenshot of frame 2 could not be written to "},
                      Shot{"FrameNeverReached", "--screenshot-at 9:{}late.png",
                           "the screenshot of frame 9 was not taken: the window closed after frame 3"}),
    [](const ::testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

// --- The window's size ----------------------------------------------------------------------------

class WindowOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so the tests of this fixture need no display
        // check of their own.
        if (!displayPresent()) GTEST_SKIP() << "no display: run under xvfb-run";
    }
    // The frame the window showed after the map came, as a PNG read back.
    Png mapFrame(const std::string& options) {
        const std::string shot = _work.file("map.png");
        // The screenshot and the end share frame 30, so the last frame must still be captured
        // before the window closes. The work folder serves as the profile too, which gives each
        // test a new player.
        const RunResult result = runApp(_work.path(), "--unpaced " + options +
                                                          " --screenshot-at 30:" + shot + " --quit-at 30");
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns a Png.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return readPng(shot);
    }
    testsupport::TempDir _work;
};

TEST_F(WindowOptionTest, WindowSizeSetsTheWindowsPixels) {
    const Png frame = mapFrame("--hidden --window-size 360x640");
    EXPECT_EQ(frame.width, 360);
    EXPECT_EQ(frame.height, 640);
}

// The whole screen of the virtual display (1280 x 1024, landscape): the portrait game in the
// middle, black bars at the sides. The software renderer draws into the window's own picture,
// which follows the switch without a window manager. A hidden window stays a window.
TEST_F(WindowOptionTest, FullscreenShowsThePortraitGameBetweenBars) {
    const Png frame = mapFrame("--fullscreen --render-driver software");
    // Must hold before the bar width is worked out: on a portrait screen the bars at the sides
    // could have zero or negative width, and the sample points would fall outside them.
    ASSERT_GT(frame.width, frame.height) << "a landscape screen";
    // The game keeps its 640 to 1136 shape at full height. On a 1280 x 1024 screen it is 1024 *
    // 640 / 1136 = 576 wide, rounded down, which leaves (1280 - 576) / 2 = 352 for each bar.
    const int barWidth = (frame.width - frame.height * 640 / 1136) / 2;
    for (int y = 0; y < frame.height; y += 64) {
        // Sampled in the middle of the bar, at x 176 and 1104 on that screen, far from the game's
        // edge where rounding could shift a column. The tolerance of 8 allows for small colour
        // differences.
        EXPECT_TRUE(near(frame.at(barWidth / 2, y), Color4B(0, 0, 0, 255), 8)) << "left bar at y " << y;
        EXPECT_TRUE(near(frame.at(frame.width - barWidth / 2, y), Color4B(0, 0, 0, 255), 8))
            << "right bar at y " << y;
    }
    int drawn = 0;
    for (int y = 0; y < frame.height; y += 32)
        drawn += brightness(frame.at(frame.width / 2, y)) > 60 ? 1 : 0;
    // A height of 1024 gives 32 samples and a limit of 16, so more than half of the middle column
    // must be brighter than 60. A black screen would pass the bar checks but fails here.
    EXPECT_GT(drawn, frame.height / 64) << "the game is drawn in the middle column";
}

}  // namespace
}  // namespace desktoptest
