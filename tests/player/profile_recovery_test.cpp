// A damaged profile loses only what is damaged: a value that cannot be read takes its key's
// default, one outside its range is brought into it, and a save that fails says why.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/sys.h"
#include "engine/file_utils.h"
#include "player/profile_file.h"
#include "player/user_data.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testsupport::LogCapture;
using testsupport::ProfileSandbox;

// Written through the normal serialiser as a string element, so a test can find it in the XML and
// swap in text that a ValueMap could not hold.
constexpr const char* kMark = "@DAMAGED@";  // where a test puts the text a program could not have written

ValueVector ints(const std::vector<int>& list) {
    return ValueVector(list.begin(), list.end());
}

// A player some way into the game.
ValueMap playedProfile() {
    // Sets seven keys, so the load has to fill in the rest. The star digits add up to 3 + 2 + 1 +
    // 3 = 9, and gold, exp and isMusicOn differ from a new profile's, so a reset to defaults would
    // show.
    ValueMap d;
    d["ap"] = 3;
    d["ap_max"] = 7;
    d["mapStar"] = "3213";
    d["gold"] = 321;
    d["exp"] = 456;
    d["pieces"] = ints({2, 3, 4, 5, 6});
    d["isMusicOn"] = false;
    return d;
}

// Lines of the profile's own, without those of the catalogue read around it.
std::vector<std::string> profileLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines())
        if (line.rfind("UserData", 0) == 0 || line.rfind("ProfileFile", 0) == 0) lines.push_back(line);
    return lines;
}

class ProfileRecoveryTest : public ::testing::Test {
protected:
    void writeXml(const std::string& xml) { sandbox.dir.write("user.xml", xml); }
    std::string xmlOf(const ValueMap& dict) { return engine::FileUtils::getInstance().valueMapToXml(dict); }

    ProfileSandbox sandbox;
    // Declared after sandbox because its initialiser asks sandbox for the path, and members are
    // built in declaration order.
    ProfileFile file{sandbox.dir.file("user.xml")};
};

// ---- Values that cannot be read --------------------------------------------------------------

struct UnreadableCase {
    const char* name;
    std::function<void(ValueMap&)> mark;  // puts kMark where the damaged value goes
    const char* damaged;                  // the element that replaces <string>kMark</string>
    // Has to begin with the key. The test looks at this prefix to see whether gold or pieces is
    // the damaged value, and then skips the check that expects it undamaged.
    const char* logged;                   // how the log names the key
    std::function<int(UserData*)> read;
    int expected;  // the key's default
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableValueTest : public ProfileRecoveryTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableValueTest, TakesTheDefaultOfItsKeyAndKeepsTheRestOfTheProfile) {
    const UnreadableCase c = GetParam();
    ValueMap dict = playedProfile();
    c.mark(dict);
    std::string xml = xmlOf(dict);
    const std::string placeholder = std::string("<string>") + kMark + "</string>";
    // Stops here if the serialiser writes the marker in another form; with npos the replace below
    // would throw std::out_of_range.
    ASSERT_NE(xml.find(placeholder), std::string::npos);
    xml.replace(xml.find(placeholder), placeholder.size(), c.damaged);
    writeXml(xml);
    // Has to exist before profile() runs, since the load is what writes the lines counted below.
    LogCapture log;

    UserData* profile = sandbox.profile();

    EXPECT_EQ(c.read(profile), c.expected);
    EXPECT_EQ(log.count(c.logged), 1) << "one line names the key";
    // The 26 keys missing from the XML take defaults as well, yet the count stays 1: a key that is
    // merely absent is not reported.
    EXPECT_EQ(log.count("takes its default"), 1);
    // Everything else of the player is still there.
    EXPECT_EQ(profile->getStars(), 9);
    EXPECT_EQ(profile->getExp(), 456);
    EXPECT_FALSE(profile->isMusicOn);
    if (std::string(c.logged).rfind("gold", 0) != 0) {
        EXPECT_EQ(profile->getGold(), 321);
    }
    if (std::string(c.logged).rfind("pieces", 0) != 0) {
        EXPECT_EQ(profile->getPieces()[4], 6);
    }
    // The damaged file is kept aside once, and a whole one took its place.
    EXPECT_EQ(sandbox.dir.read("user.xml.corrupt"), xml);
    const ValueMap saved = sandbox.savedFile();
    // The test wrote seven keys; 33 shows that the load itself saved a full profile, without a
    // call to saveData.
    EXPECT_EQ(saved.size(), 33u);
    EXPECT_EQ(saved.at("exp").asInt(), 456);

    // Drops the first load's lines, so that what is left belongs to the second load, which has to
    // be silent.
    log.clear();
    UserData* again = sandbox.reload();
    EXPECT_EQ(c.read(again), c.expected);
    EXPECT_EQ(profileLines(log), std::vector<std::string>{}) << "the repaired file reads whole";
    EXPECT_FALSE(std::filesystem::exists(sandbox.dir.file("user.xml.corrupt.2")));
}

// "12abc" begins with usable digits and still counts as unreadable as a whole: gold becomes 50,
// not 12. 1e400 is past the largest double, about 1.8e308. The log gives the key, with a
// zero-based index for a list entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableValueTest,
    ::testing::Values(
        UnreadableCase{"letters after the digits", [](ValueMap& d) { d["gold"] = kMark; },
                       "<integer>12abc</integer>", "gold: bad <integer> '12abc'",
                       [](UserData* p) { return p->getGold(); }, 50},
        UnreadableCase{"a real beyond any number", [](ValueMap& d) { d["ap"] = kMark; }, "<real>1e400</real>",
                       "ap: bad <real> '1e400'", [](UserData* p) { return p->getAP(); }, 5},
        UnreadableCase{"an element of no plist type", [](ValueMap& d) { d["gold"] = kMark; },
                       "<number>7</number>", "gold: unexpected <number>", [](UserData* p) { return p->getGold(); },
                       50},
        UnreadableCase{"one entry of a list",
                       [](ValueMap& d) {
                           // The marker sits at index 2. The expected 105 is 1 * 100 + 5: the bad
                           // entry takes the default rank 1 and the next one stays in place. Had
                           // the entry been dropped, 5 and 6 would move up and the result would be
                           // 506.
                           d["pieces"] = ValueVector{Value(2), Value(3), Value(kMark), Value(5), Value(6)};
                       },
                       "<integer>4x</integer>", "pieces[2]: bad <integer> '4x'",
                       [](UserData* p) { return p->getPieces()[2] * 100 + p->getPieces()[3]; }, 105}));

TEST_F(ProfileRecoveryTest, ALongBadValueIsQuotedShort) {
    ValueMap dict = playedProfile();
    dict["gold"] = kMark;
    std::string xml = xmlOf(dict);
    const std::string placeholder = std::string("<string>") + kMark + "</string>";
    // The trailing x makes this the same kind of damage as 12abc, but 5001 characters long; quoted
    // in full it would break the limit below.
    xml.replace(xml.find(placeholder), placeholder.size(), "<integer>" + std::string(5000, '7') + "x</integer>");
    writeXml(xml);
    LogCapture log;

    EXPECT_EQ(sandbox.profile()->getGold(), 50);
    ASSERT_EQ(log.count("gold: bad <integer>"), 1);
    for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
}

// The HTML is well-formed XML, so what rules it out is the missing property list. There is no key
// to repair, and the load turns to the backup as a whole: gold is its 321, not the default 50.
TEST_F(ProfileRecoveryTest, XmlThatIsNoPropertyListIsStillMovedAsideForTheBackup) {
    ValueMap backup = playedProfile();
    sandbox.dir.write("user.xml.bak", xmlOf(backup));
    writeXml("<?xml version=\"1.0\"?><html><body>gold</body></html>");
    LogCapture log;

    EXPECT_EQ(sandbox.profile()->getGold(), 321);
    EXPECT_EQ(log.count("does not parse; moved aside; loaded " + file.backupPath()), 1);
    EXPECT_EQ(sandbox.dir.read("user.xml.corrupt"), "<?xml version=\"1.0\"?><html><body>gold</body></html>");
}

// ---- Values outside their ranges -------------------------------------------------------------

struct RangeCase {
    const char* name;
    const char* key;
    Value stored;
    const char* logged;  // the log line names the key like this
    std::function<int(UserData*)> read;
    int expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredRangeTest : public ProfileRecoveryTest, public ::testing::WithParamInterface<RangeCase> {};

// The odd value goes through the normal serialiser, so the file is readable XML and only the
// value's range or type is wrong. That is why no .corrupt copy is made.
TEST_P(StoredRangeTest, IsBroughtIntoItsRangeWithOneLogLine) {
    const RangeCase c = GetParam();
    ValueMap dict = playedProfile();
    dict[c.key] = c.stored;
    writeXml(xmlOf(dict));
    LogCapture log;

    UserData* profile = sandbox.profile();

    EXPECT_EQ(c.read(profile), c.expected);
    EXPECT_EQ(log.count(c.logged), 1);
    EXPECT_EQ(profileLines(log).size(), 1u) << "nothing else of the profile is touched";
    // One case changes exp itself. The std::string makes this a comparison of characters; == on
    // two const char* would compare addresses.
    EXPECT_EQ(profile->getExp(), c.key == std::string("exp") ? c.expected : 456);
    EXPECT_FALSE(std::filesystem::exists(sandbox.dir.file("user.xml.corrupt"))) << "the file itself was readable";
}

int starsOfLevel2(UserData* p) {
    return p->getMapStar(2);
}

// A number outside its range goes to the nearer end: -40 gold becomes 0, 1e20 becomes INT_MAX,
// rank 0 becomes 1 and level 99 becomes 52. A value of the wrong kind has no nearer end and takes
// the default: "lots" gives 50 gold, NaN gives 5 energy. The log counts list entries from 0 while
// getPropsCnt counts from 1, so props[1] is read as prop 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredRangeTest,
    ::testing::Values(
        RangeCase{"negative gold", "gold", Value(-40), "'gold' is -40, outside 0..",
                  [](UserData* p) { return p->getGold(); }, 0},
        RangeCase{"negative energy", "ap", Value(-3), "'ap' is -3", [](UserData* p) { return p->getAP(); }, 0},
        RangeCase{"negative maximum energy", "ap_max", Value(-1), "'ap_max' is -1",
                  [](UserData* p) { return p->getMaxAP(); }, 0},
        RangeCase{"negative experience", "exp", Value(INT_MIN), "'exp' is", [](UserData* p) { return p->getExp(); },
                  0},
        RangeCase{"gold beyond the int range", "gold", Value(1e20), "'gold' is 1e+20",
                  [](UserData* p) { return p->getGold(); }, INT_MAX},
        RangeCase{"nine stars for a level", "mapStar", Value("3913"), "'mapStar' level 2 has 9 stars", starsOfLevel2,
                  3},
        RangeCase{"a piece rank of INT_MAX", "pieces", Value(ints({2, INT_MAX, 4, 5, 6})), "'pieces[1]' is",
                  [](UserData* p) { return p->getPieces()[1]; }, 10},
        RangeCase{"a piece rank of 0", "pieces", Value(ints({2, 0, 4, 5, 6})), "'pieces[1]' is 0",
                  [](UserData* p) { return p->getPieces()[1]; }, 1},
        RangeCase{"a negative prop count", "props", Value(ints({0, -4})), "'props[1]' is -4",
                  [](UserData* p) { return p->getPropsCnt(2); }, 0},
        RangeCase{"a level beyond the last", "openMapId", Value(99), "'openMapId' is 99",
                  [](UserData* p) { return p->getOpenMapId(); }, 52},
        RangeCase{"a negative purchase count", "buyPackageCnt", Value(-2), "'buyPackageCnt' is -2",
                  [](UserData* p) { return p->getBuyPackageCnt(); }, 0},
        RangeCase{"gold as a word", "gold", Value("lots"), "'gold' holds 'lots', not a number",
                  [](UserData* p) { return p->getGold(); }, 50},
        RangeCase{"energy that is not a number", "ap", Value(std::numeric_limits<double>::quiet_NaN()),
                  "'ap' holds nan, not a number", [](UserData* p) { return p->getAP(); }, 5},
        RangeCase{"a switch as a word", "isMusicOn", Value("maybe"), "'isMusicOn' holds 'maybe', not true or false",
                  [](UserData* p) { return p->isMusicOn ? 1 : 0; }, 1},
        RangeCase{"a list as a number", "pieces", Value(7), "'pieces' holds 7, not a list",
                  [](UserData* p) { return p->getPieces()[0]; }, 1}));

// Piece 2 is loaded with its rank already cut to kMaxRank, so upPiece returns false and neither
// the list nor the catalogue piece in Sys moves. Piece 1 still goes from 2 to 3, as the limit
// applies per piece.
TEST_F(ProfileRecoveryTest, APieceAtTheTopRankGoesNoHigher) {
    ValueMap dict = playedProfile();
    dict["pieces"] = ints({2, INT_MAX, 4, 5, 6});
    writeXml(xmlOf(dict));
    UserData* profile = sandbox.profile();

    EXPECT_FALSE(profile->upPiece(2));
    EXPECT_EQ(profile->getPieces()[1], SysPiece::kMaxRank);
    EXPECT_EQ(Sys::getInstance()->getPieceById(2)->rank, SysPiece::kMaxRank);
    EXPECT_TRUE(profile->upPiece(1));
    EXPECT_EQ(profile->getPieces()[0], 3);
}

// In play a result of 9 stars is refused and logged, and level 1 stays at 0. This differs from a 9
// read from the file, which is cut to 3.
TEST_F(ProfileRecoveryTest, NoLevelGetsMoreThanThreeStars) {
    UserData* profile = sandbox.profile();
    LogCapture log;
    profile->setMapStar(1, 9);
    EXPECT_EQ(profile->getMapStar(1), 0);
    EXPECT_EQ(log.count("setMapStar"), 1);
    profile->setMapStar(1, 3);
    EXPECT_EQ(profile->getMapStar(1), 3);
}

// ---- Saves that fail -------------------------------------------------------------------------

struct BlockedSaveCase {
    const char* name;
    const char* blocker;  // a folder put where the save needs a file
    const char* reason;   // the system's reason as the log gives it
};

void PrintTo(const BlockedSaveCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockedSaveTest : public ProfileRecoveryTest, public ::testing::WithParamInterface<BlockedSaveCase> {};

// The save is blocked after a good one: the file has to keep the last good text, the object the
// unsaved gold, and the error has to last until a save succeeds. Gold runs 50, 51 saved, 52
// refused, then 52 saved.
TEST_P(BlockedSaveTest, ReturnsFalseWithOneLineNamingTheFileAndTheReason) {
    const BlockedSaveCase c = GetParam();
    UserData* profile = sandbox.profile();
    profile->addGold(1);
    ASSERT_TRUE(profile->saveData());
    const std::string before = sandbox.dir.read("user.xml");
    // An earlier save can have left a plain file under this name, as with user.xml.bak, and a
    // folder cannot be made over it. When there is none, remove returns false.
    std::filesystem::remove(sandbox.dir.file(c.blocker));
    sandbox.dir.write(std::string(c.blocker) + "/keep", "x");  // root may write anywhere; a folder still blocks
    LogCapture log;

    profile->addGold(1);
    EXPECT_FALSE(profile->saveData());

    const std::vector<std::string> lines = profileLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.path()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_NE(profile->lastSaveError().find(file.path()), std::string::npos);
    EXPECT_NE(profile->lastSaveError().find(c.reason), std::string::npos);
    EXPECT_EQ(sandbox.dir.read("user.xml"), before) << "the last good profile is untouched";

    std::filesystem::remove_all(sandbox.dir.file(c.blocker));
    EXPECT_TRUE(profile->saveData());
    EXPECT_EQ(profile->lastSaveError(), "");
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), 52);
}

// The two blockers stop the save at different steps: writing the text to user.xml.tmp, and moving
// the old user.xml to user.xml.bak. "Is a directory" is the system's text for EISDIR.
INSTANTIATE_TEST_SUITE_P(Cases, BlockedSaveTest,
                         ::testing::Values(BlockedSaveCase{"the new file cannot be written", "user.xml.tmp",
                                                           "Is a directory"},
                                           BlockedSaveCase{"the old file cannot become the backup", "user.xml.bak",
                                                           "Is a directory"}));

// Here the very first save fails. The folder is put in place and the writable path switched before
// reload, because a new profile is saved while it loads. The player still gets the defaults in
// memory.
TEST_F(ProfileRecoveryTest, ANewProfileThatCannotBeWrittenIsReportedOnce) {
    sandbox.dir.write("fresh/user.xml.tmp/keep", "x");
    engine::FileUtils::getInstance().setWritablePath(sandbox.dir.file("fresh"));
    LogCapture log;

    UserData* profile = sandbox.reload();

    EXPECT_EQ(profile->getGold(), 50);
    EXPECT_EQ(log.count("cannot save"), 1);
    EXPECT_EQ(profileLines(log).size(), 1u);
    EXPECT_NE(profile->lastSaveError().find("Is a directory"), std::string::npos);
    EXPECT_FALSE(profile->saveData());
}

}  // namespace
