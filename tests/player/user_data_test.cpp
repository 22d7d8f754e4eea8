/*
 * Runs UserData inside a ProfileSandbox whose clock the test sets, so energy that comes back over
 * time can be checked to the second. A test that needs more than a new profile writes user.xml
 * first, because sandbox.profile() loads it; recordEvents has to come before the change whose
 * event is expected. Results are then read from the getters, the saved file, the recorded events
 * and the log. A new profile's values recur in the sums: 5 energy of 5, 50 gold, 10 exp and rank 1
 * for the five pieces.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/sys.h"
#include "engine/file_utils.h"
#include "player/user_data.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testsupport::ProfileSandbox;

ValueVector ints(const std::vector<int>& list) {
    return ValueVector(list.begin(), list.end());
}

class UserDataTest : public ::testing::Test {
protected:
    // Writes "user.xml" by hand, as an older build or a person would have left it.
    void writeProfile(const ValueMap& dict) {
        ASSERT_TRUE(engine::FileUtils::getInstance().writeValueMapToFile(dict, sandbox.profilePath()));
    }
    // A profile with this energy, cap and energy clock, and the rest new.
    void writeEnergy(int ap, int apMax, int apTime) {
        ValueMap dict;
        dict["ap"] = ap;
        dict["ap_max"] = apMax;
        dict["ap_time"] = apTime;
        writeProfile(dict);
    }
    // The profile keeps times as int seconds, so the clock is narrowed here for comparisons and
    // for file values.
    int now() const { return static_cast<int>(sandbox.clock.now()); }

    ProfileSandbox sandbox;
};

// ---- Energy ----------------------------------------------------------------------------------

struct RegenCase {
    int secondsBehind;
    int expectedAp;
    // How far ap_time moves in the tick: 900 per credited point, so seconds short of a full
    // interval stay on the clock.
    int expectedClockMove;
};

void PrintTo(const RegenCase& c, std::ostream* os) {
    *os << c.secondsBehind << " s behind";
}

class EnergyRegenTest : public UserDataTest, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(EnergyRegenTest, OneTickCreditsWholeIntervalsUpToTheCapAndKeepsTheRemainder) {
    const RegenCase c = GetParam();
    ValueMap dict;
    dict["ap"] = 3;
    dict["ap_max"] = 5;
    dict["ap_time"] = now() - c.secondsBehind;
    writeProfile(dict);
    UserData* profile = sandbox.profile();
    // Read after the load and before the tick. Loading credits nothing, or the move measured below
    // would be 0 in the cases that expect one.
    const int before = profile->getApTime();

    profile->timer(1.f);

    EXPECT_EQ(profile->getAP(), c.expectedAp);
    EXPECT_EQ(profile->getApTime() - before, c.expectedClockMove);
}

// From 3 of 5 energy: 899 s is no full interval, 900 s is one point. 2000 s is two points and
// moves the clock by 1800, leaving 200 s towards the next. 4000 s holds four intervals, but two
// points fill the cap, so the clock again moves by 1800 and not 3600.
INSTANTIATE_TEST_SUITE_P(Cases, EnergyRegenTest,
                         ::testing::Values(RegenCase{899, 3, 0}, RegenCase{900, 4, 900},
                                           RegenCase{2000, 5, 1800}, RegenCase{4000, 5, 1800}));

// At full energy ap_time goes stale, here 5000 s old. subAP has to restart it on leaving the cap;
// otherwise the next tick would find five full intervals and give the spent point straight back.
TEST_F(UserDataTest, SpendingAtTheCapStartsTheClockAndThePointComesBack900SecondsLater) {
    UserData* profile = sandbox.profile();
    sandbox.clock.advance(5000);  // the creation time is long past
    ASSERT_EQ(profile->getAP(), 5);

    ASSERT_TRUE(profile->subAP(1));
    EXPECT_EQ(profile->getAP(), 4);
    EXPECT_EQ(profile->getApTime(), now());
    EXPECT_EQ(profile->getNextAddApTime(), 900);

    sandbox.clock.advance(899);
    profile->timer(1.f);
    EXPECT_EQ(profile->getAP(), 4);
    EXPECT_EQ(profile->getNextAddApTime(), 1);

    sandbox.clock.advance(1);
    profile->timer(1.f);
    EXPECT_EQ(profile->getAP(), 5);
    EXPECT_EQ(profile->getNextAddApTime(), 0) << "full energy has no countdown";
}

// The clock is 300 s into an interval, so 600 s remain, and spending two more points must not
// reset that. 601 s later 901 have passed, and 900 - 901 gives the -1.
TEST_F(UserDataTest, SpendingBelowTheCapKeepsTheRunningClockAndAnOverdueClockReadsMinusOne) {
    writeEnergy(4, 5, now() - 300);
    UserData* profile = sandbox.profile();

    ASSERT_TRUE(profile->subAP(2));
    EXPECT_EQ(profile->getApTime(), now() - 300);
    EXPECT_EQ(profile->getNextAddApTime(), 600);
    sandbox.clock.advance(601);
    EXPECT_EQ(profile->getNextAddApTime(), -1) << "before the next tick credits it";
}

// ---- A wall clock the player sets back or forward ---------------------------------------------

TEST_F(UserDataTest, AClockSetBackRestartsTheEnergyClockFromNowAndPointsKeepComing) {
    writeEnergy(3, 5, now() - 300);
    UserData* profile = sandbox.profile();
    testsupport::LogCapture log;

    // ap_time was 300 s old, so after the jump it lies 7200 - 300 = 6900 s ahead. Left as it is,
    // the next point would take 6900 + 900 = 7800 s; the tick sets it to now instead.
    sandbox.clock.set(sandbox.clock.now() - 7200);  // two hours back
    EXPECT_EQ(profile->getNextAddApTime(), 900) << "never more than one point's wait, even before the tick";
    profile->timer(1.f);
    EXPECT_EQ(profile->getApTime(), now());
    EXPECT_EQ(log.count("energy clock is 6900 s in the future"), 1);
    sandbox.clock.advance(899);
    profile->timer(1.f);
    EXPECT_EQ(profile->getAP(), 3);
    sandbox.clock.advance(1);
    profile->timer(1.f);
    EXPECT_EQ(profile->getAP(), 4);

    // 7200 s are eight intervals, but energy is 4 of 5, so one point is credited. The message
    // count stays 1 because a forward jump leaves ap_time in the past, the ordinary case.
    sandbox.clock.set(sandbox.clock.now() + 7200);  // and forward again: missed points up to the cap
    profile->timer(1.f);
    EXPECT_EQ(profile->getAP(), 5);
    EXPECT_EQ(log.count("in the future"), 1);
}

// The load itself makes the repair: ap_time equals now before timer has run. The log capture
// therefore has to stand before profile().
TEST_F(UserDataTest, AnEnergyClockInTheFutureInTheFileRestartsNow) {
    writeEnergy(0, 5, now() + 8100);
    testsupport::LogCapture log;
    UserData* profile = sandbox.profile();

    EXPECT_EQ(profile->getApTime(), now());
    EXPECT_EQ(profile->getNextAddApTime(), 900);
    EXPECT_EQ(log.count("energy clock is 8100 s in the future"), 1);
    sandbox.clock.advance(900);
    profile->timer(1.f);
    EXPECT_EQ(profile->getAP(), 1);
}

TEST_F(UserDataTest, SpendingMoreEnergyThanHeldChangesNothingAndSendsNothing) {
    UserData* profile = sandbox.profile();
    sandbox.recordEvents({"DC_AP"});
    EXPECT_FALSE(profile->subAP(6));
    EXPECT_EQ(profile->getAP(), 5);
    EXPECT_TRUE(sandbox.events().empty());
}

// 5 - 2 + 7 = 10 goes above the cap of 5: the cap limits what the timer gives back, not what addAP
// grants. The event carries the change, not the new total.
TEST_F(UserDataTest, EnergyChangesAreAnnouncedWithTheSignedChange) {
    UserData* profile = sandbox.profile();
    sandbox.recordEvents({"DC_AP", "DC_MaxAP"});
    profile->subAP(2);
    profile->addAP(7);
    profile->addMaxAP(3);
    using E = std::pair<std::string, long>;
    EXPECT_EQ(sandbox.events(), (std::vector<E>{{"DC_AP", -2}, {"DC_AP", 7}, {"DC_MaxAP", 3}}));
    EXPECT_EQ(profile->getAP(), 10) << "adding has no cap";
    EXPECT_EQ(profile->getMaxAP(), 8);
}

// At 8 of 7 energy is still full, so the clock is set to now. At 8 of 12 points are due again, and
// the clock keeps the time of the first raise, so the 100 s since then already count.
TEST_F(UserDataTest, RaisingTheCapRestartsTheClockOnlyWhileEnergyIsStillAtOrAboveIt) {
    UserData* profile = sandbox.profile();
    profile->addAP(3);  // 8 of 5
    sandbox.clock.advance(100);
    profile->addMaxAP(2);  // 8 of 7
    EXPECT_EQ(profile->getApTime(), now());

    const int started = now();
    sandbox.clock.advance(100);
    profile->addMaxAP(5);  // 8 of 12
    EXPECT_EQ(profile->getApTime(), started);
}

// subAP answers true so the caller can go on, though nothing is taken. 5000 s would be worth five
// points, yet the tick neither credits them nor moves the clock.
TEST_F(UserDataTest, InfiniteEnergyChangesNothing) {
    ValueMap dict;
    dict["ap"] = 2;
    dict["ap_infinite"] = true;
    dict["ap_time"] = now() - 5000;
    writeProfile(dict);
    UserData* profile = sandbox.profile();
    sandbox.recordEvents({"DC_AP"});

    EXPECT_TRUE(profile->subAP(1));
    profile->addAP(4);
    profile->timer(1.f);

    EXPECT_EQ(profile->getAP(), 2);
    EXPECT_EQ(profile->getApTime(), now() - 5000);
    EXPECT_EQ(profile->getNextAddApTime(), 0);
    EXPECT_TRUE(sandbox.events().empty());
}

// ---- Stars -----------------------------------------------------------------------------------

TEST_F(UserDataTest, FirstWinStoresTheStarsAndGivesEnergyBetterResultsReplaceWithout) {
    // The first win of a level adds one energy even at the cap, 5 to 6. mapStar keeps one digit
    // per level, so a better result replaces "2" by "3" and the text does not grow.
    UserData* profile = sandbox.profile();

    profile->setMapStar(1, 2);
    ASSERT_TRUE(profile->saveData());
    EXPECT_EQ(sandbox.savedFile().at("mapStar").asString(), "2");
    EXPECT_EQ(profile->getAP(), 6);

    profile->setMapStar(1, 1);
    EXPECT_EQ(profile->getMapStar(1), 2) << "a worse result changes nothing";

    profile->setMapStar(1, 3);
    ASSERT_TRUE(profile->saveData());
    EXPECT_EQ(sandbox.savedFile().at("mapStar").asString(), "3");
    EXPECT_EQ(profile->getAP(), 6) << "only the first win gives energy";
}

// With level 1 won the next is 2. Stars for level 3 would leave a gap in a list that stores levels
// by position, so the call is logged and dropped.
TEST_F(UserDataTest, StarsOfALevelBeyondTheNextOneAreRefused) {
    UserData* profile = sandbox.profile();
    testsupport::LogCapture log;
    profile->setMapStar(1, 3);
    profile->setMapStar(3, 2);  // level 2 is not won yet
    EXPECT_EQ(profile->getNextMapId(), 2);
    EXPECT_EQ(profile->getMapStar(3), 0);
    EXPECT_EQ(log.count("setMapStar"), 1);
}

TEST_F(UserDataTest, MapStarTextLoadsOneLevelPerCharacterUpToLevel52) {
    ValueMap dict;
    // 4 + 56 characters, of which the first 52 count, so the next level is 53. The x keeps its
    // position, which leaves the 2 after it at level 4. The sum below is the first four plus 48
    // ones for levels 5 to 52.
    dict["mapStar"] = std::string("31x2") + std::string(56, '1');  // 60 characters
    writeProfile(dict);
    UserData* profile = sandbox.profile();

    EXPECT_EQ(profile->getNextMapId(), 53);
    EXPECT_EQ(profile->getMapStar(1), 3);
    EXPECT_EQ(profile->getMapStar(3), 0) << "a character that is no digit reads 0";
    EXPECT_EQ(profile->getMapStar(4), 2);
    EXPECT_EQ(profile->getMapStar(52), 1);
    EXPECT_EQ(profile->getMapStar(53), 0);
    EXPECT_EQ(profile->getMapStar(0), 0);
    EXPECT_EQ(profile->getStars(), 3 + 1 + 0 + 2 + 48);
}

// The old stars are a copy, taken at load and again by setOldMapStar(). Level 3 reads 0 from it
// because the copy ended at level 2.
TEST_F(UserDataTest, TheSnapshotKeepsTheStarsOfBeforeTheLatestResult) {
    ValueMap dict;
    dict["mapStar"] = "32";
    writeProfile(dict);
    UserData* profile = sandbox.profile();  // the snapshot is taken when the profile loads

    profile->setMapStar(2, 3);
    profile->setMapStar(3, 1);
    EXPECT_EQ(profile->getOldMapStar(2), 2);
    EXPECT_EQ(profile->getOldMapStar(3), 0);
    EXPECT_EQ(profile->getOldNextMapId(), 3);

    profile->setOldMapStar();
    EXPECT_EQ(profile->getOldMapStar(2), 3);
    EXPECT_EQ(profile->getOldNextMapId(), 4);
}

// ---- Currencies ------------------------------------------------------------------------------

struct CurrencyCase {
    // Becomes part of the test's name through the generator passed below, so it may hold only
    // letters, digits and underscores.
    const char* name;
    const char* event;
    int initial;
    int (UserData::*get)() const;
    void (UserData::*add)(int);
    bool (UserData::*sub)(int);
};

class CurrencyTest : public UserDataTest, public ::testing::WithParamInterface<CurrencyCase> {};

// For gold: 50 + 100 = 150, so spending 151 is refused and 150 empties it. The events are 100 and
// -150; the refused call leaves none.
TEST_P(CurrencyTest, SpendingNeedsEnoughAndEveryChangeIsAnnounced) {
    const CurrencyCase c = GetParam();
    UserData* profile = sandbox.profile();
    sandbox.recordEvents({c.event});
    ASSERT_EQ((profile->*c.get)(), c.initial);

    (profile->*c.add)(100);
    EXPECT_FALSE((profile->*c.sub)(c.initial + 101));
    EXPECT_EQ((profile->*c.get)(), c.initial + 100);
    EXPECT_TRUE((profile->*c.sub)(c.initial + 100));
    EXPECT_EQ((profile->*c.get)(), 0);

    using E = std::pair<std::string, long>;
    EXPECT_EQ(sandbox.events(), (std::vector<E>{{c.event, 100}, {c.event, -(c.initial + 100)}}));
}

// The second add is needed for gem, which starts at 0 and reaches INT_MAX exactly with the first.
// A plain int sum would overflow there, which is undefined in C++.
TEST_P(CurrencyTest, HugeAmountsStopAtTheIntRange) {
    const CurrencyCase c = GetParam();
    UserData* profile = sandbox.profile();
    (profile->*c.add)(INT_MAX);
    (profile->*c.add)(INT_MAX);
    EXPECT_EQ((profile->*c.get)(), INT_MAX);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CurrencyTest,
                         ::testing::Values(CurrencyCase{"gold", "DC_Gold", 50, &UserData::getGold,
                                                        &UserData::addGold, &UserData::subGold},
                                           CurrencyCase{"gem", "DC_Gem", 0, &UserData::getGem,
                                                        &UserData::addGem, &UserData::subGem},
                                           CurrencyCase{"exp", "DC_Exp", 10, &UserData::getExp,
                                                        &UserData::addExp, &UserData::subExp}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Props -----------------------------------------------------------------------------------

TEST_F(UserDataTest, PropsOutsideTheCatalogueReadZeroAndAddNothing) {
    UserData* profile = sandbox.profile();
    sandbox.recordEvents({"DC_Props"});
    const std::string fileBefore = sandbox.dir.read("user.xml");

    EXPECT_EQ(profile->getPropsCnt(0), 0);
    EXPECT_EQ(profile->getPropsCnt(7), 0);
    profile->addProps(0, 5);
    profile->addProps(7, 5);
    EXPECT_FALSE(profile->subProps(7, 0));

    EXPECT_TRUE(sandbox.events().empty());
    EXPECT_EQ(sandbox.dir.read("user.xml"), fileBefore) << "nothing was saved";
}

// Prop 2 lies at index 1 of the saved list. The file is read without a saveData call, so addProps
// and subProps have to save on their own.
TEST_F(UserDataTest, AddingAndSpendingPropsSavesAndAnnouncesTheAddition) {
    UserData* profile = sandbox.profile();
    sandbox.recordEvents({"DC_Props"});

    profile->addProps(2, 3);
    EXPECT_EQ(sandbox.savedFile().at("props"), Value(ints({0, 3, 0, 0, 0, 0})));
    EXPECT_FALSE(profile->subProps(2, 4));
    EXPECT_TRUE(profile->subProps(2, 2));
    EXPECT_EQ(profile->getPropsCnt(2), 1);
    EXPECT_EQ(sandbox.savedFile().at("props"), Value(ints({0, 1, 0, 0, 0, 0})));

    using E = std::pair<std::string, long>;
    EXPECT_EQ(sandbox.events(), (std::vector<E>{{"DC_Props", 3}})) << "spending is not announced";
}

TEST_F(UserDataTest, ANegativePropCountReadsAndStaysZero) {
    ValueMap dict;
    dict["props"] = ints({-4, 2});
    writeProfile(dict);
    UserData* profile = sandbox.profile();
    EXPECT_EQ(profile->getPropsCnt(1), 0);
    EXPECT_EQ(profile->getPropsCnt(2), 2);
    // Counts up from 0; starting from the stored -4, one added prop would leave -3.
    profile->addProps(1, 1);
    EXPECT_EQ(profile->getPropsCnt(1), 1) << "the negative count was replaced by 0";
}

// ---- The file --------------------------------------------------------------------------------

// Every key with a value that differs from a new profile's.
ValueMap everyKeyChanged(int now) {
    // Holds the 33 keys that a new profile writes. The values lie inside their ranges and ap_time
    // in the past, since the load would otherwise correct them and the round trip would no longer
    // be equal. A key added to the profile belongs here too.
    ValueMap d;
    d["addMaxApTime"] = 2;
    d["sceneId"] = 3;
    d["ap"] = 4;
    d["ap_time"] = now - 100;
    d["ap_max"] = 9;
    d["ap_infinite"] = true;
    d["today"] = 20260105;
    d["mapStar"] = "3213";
    d["props"] = ints({1, 2, 3, 4, 5, 6});
    d["propsBuyTime"] = ints({11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
    d["buyGiftPackList"] = ints({1, 0, 2, 7});
    d["gold"] = 1234;
    d["gem"] = 7;
    d["exp"] = 456;
    d["buyedGift"] = 1;
    d["dailyBuyDate"] = 20260104;
    d["buyDailyCnt"] = 2;
    d["totalBuyDailyCnt"] = 5;
    d["unlockMapId"] = 20;
    d["openMapId"] = 12;
    d["pieces"] = ints({2, 1, 3, 1, 4});
    d["boxStatus"] = ints({101, 111, 0, 11});
    d["chapterStoryStatus"] = ints({1, 1});
    d["isFirstEnterGame"] = false;
    d["isFirstPassChapter"] = false;
    d["isFirstPopStrengthen"] = true;
    d["isFirstPopBuyGold"] = false;
    d["isFirstFail"] = false;
    d["isMusicOn"] = false;
    d["isSoundOn"] = false;
    d["buyGoldDiscount"] = false;
    d["buyYiFenQian"] = true;
    d["buyPackageCnt"] = 3;
    return d;
}

std::vector<std::string> keysOf(const ValueMap& dict) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dict) keys.push_back(key);
    return keys;
}

TEST_F(UserDataTest, EveryKeyIsSavedInItsOrderAndLoadsBackEqual) {
    const ValueMap written = everyKeyChanged(now());
    writeProfile(written);
    UserData* profile = sandbox.profile();
    ASSERT_TRUE(profile->saveData());

    const ValueMap saved = sandbox.savedFile();
    EXPECT_EQ(saved, written);
    EXPECT_EQ(keysOf(saved), keysOf(written));
    EXPECT_EQ(Sys::getInstance()->getPieceById(5)->rank, 4) << "stored ranks raise the catalogue pieces";
    EXPECT_EQ(profile->getChapterStoryStatus(2), 1);
    EXPECT_EQ(profile->getChapterStoryStatus(3), 0);
}

// The first file is saved as part of the load, with the chests as text. The profile in memory then
// holds integers, so the text form lasts until the next save, which writes 111 as a number.
TEST_F(UserDataTest, ANewProfileWritesTheDefaultsWithTextChestsThatLoadAsIntegers) {
    UserData* profile = sandbox.profile();
    const ValueMap first = sandbox.savedFile();
    ASSERT_EQ(first.size(), 33u);
    EXPECT_EQ(first.at("ap_time").asInt(), now());
    EXPECT_EQ(first.at("gold").asInt(), 50);
    EXPECT_EQ(first.at("exp").asInt(), 10);
    EXPECT_EQ(first.at("unlockMapId").asInt(), 15);
    EXPECT_EQ(first.at("pieces"), Value(ints({1, 1, 1, 1, 1})));
    EXPECT_EQ(first.at("props"), Value(ints({0, 0, 0, 0, 0, 0})));
    const ValueVector& chests = first.at("boxStatus").asValueVector();
    ASSERT_EQ(chests.size(), 4u);
    for (const auto& c : chests) EXPECT_EQ(c, Value("111"));

    const ValueVector loaded = profile->getBoxStatus();
    ASSERT_EQ(loaded.size(), 4u);
    for (const auto& c : loaded) EXPECT_EQ(c, Value(111)) << "the first load turned them into integers";
    ASSERT_TRUE(profile->saveData());
    EXPECT_EQ(sandbox.savedFile().at("boxStatus"), Value(ints({111, 111, 111, 111})));
}

// Text, numbers and a dictionary stand where lists belong; those keys fall back to their defaults
// without disturbing gold, which is read as 77. The missing ap_time starts at now, so no energy is
// owed.
TEST_F(UserDataTest, MissingKeysAndArraysOfTheWrongTypeLeaveTheDefaults) {
    ValueMap dict;
    dict["gold"] = 77;
    dict["props"] = "1,2,3";
    dict["pieces"] = 4;
    dict["boxStatus"] = 111;
    dict["propsBuyTime"] = ValueMap();
    writeProfile(dict);
    UserData* profile = sandbox.profile();

    EXPECT_EQ(profile->getGold(), 77);
    EXPECT_EQ(profile->getAP(), 5);
    EXPECT_EQ(profile->getMaxAP(), 5);
    EXPECT_EQ(profile->getApTime(), now());
    EXPECT_EQ(profile->getExp(), 10);
    EXPECT_EQ(profile->getUnlockMapId(), 15);
    EXPECT_TRUE(profile->isMusicOn);
    EXPECT_TRUE(profile->isFirstEnterGame);
    EXPECT_FALSE(profile->isFirstPopStrengthen);
    EXPECT_EQ(profile->getPropsCnt(1), 0);
    EXPECT_EQ(profile->getPieces(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(profile->getBoxStatus().size(), 4u);
    EXPECT_EQ(profile->getBuyItemTime(1), 0);
}

// The stored 3 is kept and the four missing ranks are filled with 1. upPiece(5) relies on that, as
// index 4 has to exist.
TEST_F(UserDataTest, AShortPiecesArrayKeepsARankForEveryPiece) {
    ValueMap dict;
    dict["pieces"] = ints({3});
    writeProfile(dict);
    UserData* profile = sandbox.profile();
    EXPECT_EQ(profile->getPieces(), (std::vector<int>{3, 1, 1, 1, 1}));
    EXPECT_TRUE(profile->upPiece(5));
    EXPECT_EQ(profile->getPieces()[4], 2);
}

// ---- Pieces and counters ---------------------------------------------------------------------

TEST_F(UserDataTest, UpPieceRaisesTheListAndTheCataloguePiece) {
    // A rank is kept twice, in the profile's list and on the catalogue piece, and upPiece has to
    // raise both. Ids run from 1 to 5, so 0 and 6 return false.
    UserData* profile = sandbox.profile();
    EXPECT_TRUE(profile->upPiece(2));
    EXPECT_TRUE(profile->upPiece(2));
    EXPECT_EQ(profile->getPieces(), (std::vector<int>{1, 3, 1, 1, 1}));
    EXPECT_EQ(Sys::getInstance()->getPieceById(2)->rank, 3);
    EXPECT_FALSE(profile->upPiece(0));
    EXPECT_FALSE(profile->upPiece(6));
}

// Two calls on the first day count 2, and a later date starts again at 1. An earlier date does not
// restart the count: it goes to 2 on the stored day. The total sees four calls.
TEST_F(UserDataTest, DailyPurchasesCountPerDayAndInTotal) {
    UserData* profile = sandbox.profile();
    profile->setDailyBuyDate(20260101);
    profile->setDailyBuyDate(20260101);
    EXPECT_EQ(profile->getBuyDailyCnt(), 2);
    profile->setDailyBuyDate(20260102);
    EXPECT_EQ(profile->getDailyBuyDate(), 20260102);
    EXPECT_EQ(profile->getBuyDailyCnt(), 1);
    profile->setDailyBuyDate(20251231);  // an earlier date counts on the stored day
    EXPECT_EQ(profile->getDailyBuyDate(), 20260102);
    EXPECT_EQ(profile->getBuyDailyCnt(), 2);
    EXPECT_EQ(profile->gettotalBuyDailyCnt(), 4);
}

// Items run from 1 to 13 and packs from 1 to 4; the numbers just outside are ignored and read 0.
// The repeated pack 4 counts twice.
TEST_F(UserDataTest, PurchaseTimesAndPackCountsExistOnlyForTheirRanges) {
    UserData* profile = sandbox.profile();
    for (int item : {0, 1, 13, 14}) profile->setBuyItemTime(item);
    EXPECT_EQ(profile->getBuyItemTime(1), now());
    EXPECT_EQ(profile->getBuyItemTime(13), now());
    EXPECT_EQ(profile->getBuyItemTime(0), 0);
    EXPECT_EQ(profile->getBuyItemTime(14), 0);

    for (int pack : {0, 1, 4, 4, 5}) profile->setbuyGiftPackList(pack);
    EXPECT_EQ(profile->getUserBuyGiftPackCnt(1), 1);
    EXPECT_EQ(profile->getUserBuyGiftPackCnt(4), 2);
    EXPECT_EQ(profile->getUserBuyGiftPackCnt(0), 0);
    EXPECT_EQ(profile->getUserBuyGiftPackCnt(5), 0);
}

// A lower level number does not take back an opened one. An empty chest list is replaced by four
// "111" entries, text as in a new profile's file.
TEST_F(UserDataTest, OpenMapIdKeepsTheLargestAndEmptyChestsRefill) {
    UserData* profile = sandbox.profile();
    profile->setOpenMapId(7);
    profile->setOpenMapId(3);
    EXPECT_EQ(profile->getOpenMapId(), 7);

    profile->setBoxStatus({});
    EXPECT_EQ(profile->getBoxStatus(), ValueVector(4, Value("111")));
}

}  // namespace
