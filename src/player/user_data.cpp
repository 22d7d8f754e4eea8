#include "player/user_data.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/chapters.h"
#include "base/game_custom_event.h"
#include "data/sys.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/number_text.h"
#include "player/profile_file.h"
#include "player/profile_store.h"

namespace {

UserData* s_instance = nullptr;

constexpr const char* kNewBoxStatus = "111";  // three closed chests of one chapter
constexpr int kNewBoxStatusNumber = 111;      // the same, as the entries read from the file
constexpr int kMaxStarsPerLevel = 3;

// Whole seconds since the epoch from the game's clock, kept inside the int range of the file.
int nowSeconds() {
    const double now = std::floor(engine::wallClockNow());
    // Written as a negation so that a NaN ends up here too, along with zero and negative times.
    if (!(now > 0)) return 0;
    // Converting a double beyond the int range is undefined, so the limit is tested before the
    // cast.
    return now >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(now);
}

// Amounts may come from the host; a sum beyond the int range stops at the range instead of wrapping.
int saturatingAdd(int a, int b) {
    // The sum is formed in 64 bits, where two ints cannot overflow: 2147483600 + 100 becomes
    // 2147483700 and is then cut to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

void announce(const char* eventName, int change) {
    GameCustomEvent::getInstance()->dispatch(eventName, change);
}

engine::ValueVector toValueVector(const std::vector<int>& list) {
    return engine::ValueVector(list.begin(), list.end());
}

// ---- Reading the file: every value is checked, so that one bad value costs only itself ----

struct IntRange {
    int low;
    int high;
};
constexpr IntRange kAnyInt{INT_MIN, INT_MAX};
constexpr IntRange kAmount{0, INT_MAX};  // counts, amounts, dates and times
constexpr IntRange kLevelId{0, chapters::kLevelCount};
constexpr IntRange kPieceRank{1, SysPiece::kMaxRank};
constexpr IntRange kChestDigits{0, 999};  // three chest states of one chapter, as a number

constexpr std::size_t kMaxQuoted = 80;

// What a stored value holds, for a log line: never more than a short quote of a text.
std::string describe(const engine::Value& value) {
    switch (value.getType()) {
        case engine::Value::Type::STRING: {
            const std::string& text = value.asString();
            return "'" + text.substr(0, kMaxQuoted) + (text.size() > kMaxQuoted ? "...'" : "'");
        }
        case engine::Value::Type::VECTOR:
            return "a list";
        case engine::Value::Type::MAP:
            return "a dictionary";
        default:
            return value.asString();
    }
}

// The whole number a text holds, if all of it is one.
std::optional<double> numberInText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double v = 0;
    const auto [end, ec] = engine::readNumber(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return std::trunc(v);
}

// The number a stored value holds, kept whole (beyond the int range too, so that the range check
// can bring it back); nothing for a value that holds none.
std::optional<double> numberIn(const engine::Value& value) {
    switch (value.getType()) {
        case engine::Value::Type::INTEGER:
            return value.asInt();
        case engine::Value::Type::FLOAT:
        case engine::Value::Type::DOUBLE: {
            const double v = value.asDouble();
            if (!std::isfinite(v)) return std::nullopt;
            return std::trunc(v);
        }
        case engine::Value::Type::STRING:
            return numberInText(value.asString());
        default:
            return std::nullopt;
    }
}

// A null value could not be read from the file at all and was named there already; it leaves the
// field as it is, like a value that holds no number. A number outside range is brought into it.
void readIntValue(const engine::Value& stored, const std::string& name, int& field, IntRange range) {
    if (stored.isNull()) return;
    const std::optional<double> number = numberIn(stored);
    if (!number) {
        engine::log("UserData: '%s' holds %s, not a number; it keeps %d", name.c_str(), describe(stored).c_str(),
                    field);
        return;
    }
    const double kept = std::clamp(*number, static_cast<double>(range.low), static_cast<double>(range.high));
    if (kept != *number)
        engine::log("UserData: '%s' is %s, outside %d..%d; it becomes %d", name.c_str(), describe(stored).c_str(),
                    range.low, range.high, static_cast<int>(kept));
    field = static_cast<int>(kept);
}

void readInt(const engine::ValueMap& dict, const char* key, int& field, IntRange range = kAnyInt) {
    if (dict.has(key)) readIntValue(dict.at(key), key, field, range);
}

void readBool(const engine::ValueMap& dict, const char* key, bool& field) {
    if (!dict.has(key)) return;
    const engine::Value& stored = dict.at(key);
    if (stored.isNull()) return;
    const bool isFlag = stored.getType() == engine::Value::Type::BOOLEAN ||
                        (stored.getType() == engine::Value::Type::INTEGER && (stored.asInt() == 0 || stored.asInt() == 1));
    if (!isFlag) {
        engine::log("UserData: '%s' holds %s, not true or false; it keeps %s", key, describe(stored).c_str(),
                    field ? "true" : "false");
        return;
    }
    field = stored.asBool();
}

// The stored list under key, or null when there is none: a value of another type is named and
// leaves the defaults.
const engine::ValueVector* storedList(const engine::ValueMap& dict, const char* key) {
    if (!dict.has(key) || dict.at(key).isNull()) return nullptr;
    const engine::Value& stored = dict.at(key);
    if (stored.getType() == engine::Value::Type::VECTOR) return &stored.asValueVector();
    engine::log("UserData: '%s' holds %s, not a list; it keeps its defaults", key, describe(stored).c_str());
    return nullptr;
}

std::string entryName(const char* key, std::size_t index) {
    return std::string(key) + "[" + std::to_string(index) + "]";
}

// Overwrites the first entries of list with those of the stored list; an entry that cannot be read
// keeps its value.
void readIntArrayInto(const engine::ValueMap& dict, const char* key, std::vector<int>& list, IntRange range) {
    const engine::ValueVector* array = storedList(dict, key);
    if (!array) return;
    const std::size_t n = std::min(list.size(), array->size());
    for (std::size_t i = 0; i < n; ++i) readIntValue((*array)[i], entryName(key, i), list[i], range);
}

// Replaces list by the stored list, each entry read as an integer; an entry that cannot be read
// takes fallback. False when there is no stored list.
bool readIntList(const engine::ValueMap& dict, const char* key, std::vector<int>& list, int fallback,
                 IntRange range) {
    const engine::ValueVector* array = storedList(dict, key);
    if (!array) return false;
    list.assign(array->size(), fallback);
    for (std::size_t i = 0; i < array->size(); ++i) readIntValue((*array)[i], entryName(key, i), list[i], range);
    return true;
}

// One decimal digit per won level, at most one per level of the game.
std::vector<int> starsFromText(const std::string& text) {
    const std::size_t levels = std::min(text.size(), static_cast<std::size_t>(chapters::kLevelCount));
    if (text.size() > levels)
        engine::log("UserData: 'mapStar' holds %zu levels; those after level %zu are dropped", text.size(), levels);
    std::vector<int> stars;
    for (std::size_t i = 0; i < levels; ++i) {
        const char c = text[i];
        const int level = static_cast<int>(i) + 1;
        if (c < '0' || c > '9') {
            engine::log("UserData: 'mapStar' level %d reads '%c', not a number of stars; it gets 0", level, c);
            stars.push_back(0);
        } else if (c - '0' > kMaxStarsPerLevel) {
            engine::log("UserData: 'mapStar' level %d has %d stars, more than %d; it gets %d", level, c - '0',
                        kMaxStarsPerLevel, kMaxStarsPerLevel);
            stars.push_back(kMaxStarsPerLevel);
        } else {
            stars.push_back(c - '0');
        }
    }
    return stars;
}

int starsOf(const std::vector<int>& stars, int level) {
    // Levels count from 1 while the list counts from 0; a level past the end has not been won and
    // gives 0.
    if (level <= 0 || level > static_cast<int>(stars.size())) return 0;
    return stars[static_cast<std::size_t>(level - 1)];
}

}  // namespace

// ---- Lifecycle -------------------------------------------------------------------------------

UserData* UserData::getInstance() {
    if (!s_instance) {
        // The pointer is set before init() runs, so a getInstance() call made during loading gets
        // this object instead of creating a second one.
        s_instance = new UserData();
        s_instance->init();
    }
    return s_instance;
}

void UserData::destroyInstance() {
    if (!s_instance) return;
    // Unsaved changes are lost here, and the next getInstance() builds a new object from the file.
    s_instance->release();
    s_instance = nullptr;
}

UserData::UserData() = default;

bool UserData::init() {
    setDefaults();
    _path = engine::FileUtils::getInstance().getWritablePath() + kFileName;
    loadData();
    // Until the next snapshot the old and the current stars agree, so a freshly loaded profile
    // shows no progress between them.
    setOldMapStar();
    return true;
}

void UserData::setDefaults() {
    const Sys* sys = Sys::getInstance();
    _apTime = nowSeconds();
    _props.assign(static_cast<std::size_t>(sys->getMaxPropsId()), 0);
    _propsBuyTime.assign(kPurchasableItems, 0);
    _buyGiftPackList.assign(kGiftPacks, 0);
    _pieces.assign(static_cast<std::size_t>(sys->getMaxPieceId()), 1);
    _boxStatus.assign(chapters::kChapterCount, engine::Value(kNewBoxStatus));
    _chapterStoryStatus.clear();
}

void UserData::loadData() {
    const ProfileStore& store = profileStore();
    // A new profile is written first and read back like any other, so the file always exists.
    // When even that fails there is nothing to read, and the failure has been logged once.
    if (!store.exists(_path) && !saveData()) return;
    fromValueMap(store.load(_path).dict);
    // Restored from the backup, the defaults or a damaged file: make the main file whole again.
    if (!store.mainExists(_path)) saveData();
}

bool UserData::saveData() {
    const ProfileFile::SaveResult saved = profileStore().save(_path, toValueMap());
    _lastSaveError = saved.ok ? std::string() : "cannot save the profile to " + _path + ": " + saved.error;
    return saved.ok;
}

void UserData::timer(float /*dt*/) {
    if (_apInfinite) return;
    clampApTimeToNow();
    const int64_t now = nowSeconds();
    // The clock keeps the unfinished part of an interval; missed intervals are credited at once.
    int points = 0;
    for (int count = _ap; count < _apMax && static_cast<int64_t>(_apTime) + kApInterval - 1 < now; ++count) {
        _apTime += kApInterval;
        ++points;
    }
    if (points > 0) addAP(points);
}

// A clock set back leaves the energy clock in the future, where no point would come until the
// wall clock caught up again; it restarts from now instead.
void UserData::clampApTimeToNow() {
    const int now = nowSeconds();
    if (_apTime <= now) return;
    engine::log("UserData: the energy clock is %d s in the future (the clock was set back); it restarts now",
                _apTime - now);
    _apTime = now;
}

// ---- File contents ---------------------------------------------------------------------------

engine::ValueMap UserData::toValueMap() const {
    std::string stars;
    // The character's position is the level: stars 3, 2, 3 for levels 1 to 3 become "323". This
    // needs values from 0 to 9, which setMapStar() and the loader both keep to.
    for (const int s : _mapStars) stars += static_cast<char>('0' + s);

    // The keys are the file format. fromValueMap() reads the same spellings, so a key renamed on
    // one side only would silently lose the saved value.
    engine::ValueMap dict;
    // Goes through the virtual getter, as loading goes through the virtual setter, so an override
    // takes part in both.
    dict["addMaxApTime"] = getAddMaxApTime();
    dict["sceneId"] = _sceneId;
    dict["ap"] = _ap;
    dict["ap_time"] = _apTime;
    dict["ap_max"] = _apMax;
    dict["ap_infinite"] = _apInfinite;
    dict["today"] = _today;
    dict["mapStar"] = stars;
    dict["props"] = toValueVector(_props);
    dict["propsBuyTime"] = toValueVector(_propsBuyTime);
    dict["buyGiftPackList"] = toValueVector(_buyGiftPackList);
    dict["gold"] = _gold;
    dict["gem"] = _gem;
    dict["exp"] = _exp;
    dict["buyedGift"] = _buyedGift;
    dict["dailyBuyDate"] = _dailyBuyDate;
    dict["buyDailyCnt"] = _buyDailyCnt;
    dict["totalBuyDailyCnt"] = _totalBuyDailyCnt;
    dict["unlockMapId"] = _unlockMapId;
    dict["openMapId"] = _openMapId;
    dict["pieces"] = toValueVector(_pieces);
    dict["boxStatus"] = _boxStatus;
    dict["chapterStoryStatus"] = toValueVector(_chapterStoryStatus);
    dict["isFirstEnterGame"] = isFirstEnterGame;
    dict["isFirstPassChapter"] = isFirstPassChapter;
    dict["isFirstPopStrengthen"] = isFirstPopStrengthen;
    dict["isFirstPopBuyGold"] = isFirstPopBuyGold;
    dict["isFirstFail"] = isFirstFail;
    dict["isMusicOn"] = isMusicOn;
    dict["isSoundOn"] = isSoundOn;
    dict["buyGoldDiscount"] = buyGoldDiscount;
    dict["buyYiFenQian"] = _buyYiFenQian;
    dict["buyPackageCnt"] = _buyPackageCnt;
    return dict;
}

// A missing key keeps its default; a value that cannot be read keeps it too, and one outside its
// range is brought into it, each with one log line naming the key.
void UserData::fromValueMap(const engine::ValueMap& dict) {
    readInt(dict, "sceneId", _sceneId);
    readInt(dict, "ap", _ap, kAmount);
    readInt(dict, "ap_max", _apMax, kAmount);
    readBool(dict, "ap_infinite", _apInfinite);
    int apTime = 0;
    readInt(dict, "ap_time", apTime);
    if (apTime > 0) _apTime = apTime;
    clampApTimeToNow();

    if (dict.has("mapStar")) {
        const engine::Value& stored = dict.at("mapStar");
        if (stored.getType() == engine::Value::Type::STRING || stored.getType() == engine::Value::Type::INTEGER)
            _mapStars = starsFromText(stored.asString());
        else if (!stored.isNull())
            engine::log("UserData: 'mapStar' holds %s, not a text of stars; no level is won",
                        describe(stored).c_str());
    }

    readIntArrayInto(dict, "props", _props, kAmount);
    std::vector<int> chests;
    if (readIntList(dict, "boxStatus", chests, kNewBoxStatusNumber, kChestDigits))
        _boxStatus.assign(chests.begin(), chests.end());
    readIntList(dict, "chapterStoryStatus", _chapterStoryStatus, 0, kAnyInt);
    readIntArrayInto(dict, "propsBuyTime", _propsBuyTime, kAmount);
    readIntArrayInto(dict, "buyGiftPackList", _buyGiftPackList, kAmount);

    // Always one rank per catalogue piece, so a short array cannot leave a piece without one.
    readIntArrayInto(dict, "pieces", _pieces, kPieceRank);
    Sys* sys = Sys::getInstance();
    for (std::size_t i = 0; i < _pieces.size(); ++i)
        if (SysPiece* piece = sys->getPieceById(static_cast<int>(i) + 1)) piece->upGradeToRank(_pieces[i]);

    int maxApPurchases = getAddMaxApTime();
    readInt(dict, "addMaxApTime", maxApPurchases, kAmount);
    setAddMaxApTime(maxApPurchases);
    readInt(dict, "today", _today, kAmount);
    readInt(dict, "gold", _gold, kAmount);
    readInt(dict, "gem", _gem, kAmount);
    readInt(dict, "exp", _exp, kAmount);
    readInt(dict, "buyedGift", _buyedGift, kAmount);
    readInt(dict, "dailyBuyDate", _dailyBuyDate, kAmount);
    readInt(dict, "buyDailyCnt", _buyDailyCnt, kAmount);
    readInt(dict, "totalBuyDailyCnt", _totalBuyDailyCnt, kAmount);
    readInt(dict, "unlockMapId", _unlockMapId);
    readInt(dict, "openMapId", _openMapId, kLevelId);
    readBool(dict, "isFirstEnterGame", isFirstEnterGame);
    readBool(dict, "isFirstPassChapter", isFirstPassChapter);
    readBool(dict, "isFirstPopStrengthen", isFirstPopStrengthen);
    readBool(dict, "isFirstPopBuyGold", isFirstPopBuyGold);
    readBool(dict, "isFirstFail", isFirstFail);
    readBool(dict, "isMusicOn", isMusicOn);
    readBool(dict, "isSoundOn", isSoundOn);
    readBool(dict, "buyGoldDiscount", buyGoldDiscount);
    readBool(dict, "buyYiFenQian", _buyYiFenQian);
    readInt(dict, "buyPackageCnt", _buyPackageCnt, kAmount);
}

// ---- Energy ----------------------------------------------------------------------------------

void UserData::addAP(int n) {
    if (_apInfinite) return;
    // The result may exceed _apMax; timer() then adds nothing until energy has fallen below the
    // cap again.
    _ap = saturatingAdd(_ap, n);
    announce("DC_AP", n);
}

bool UserData::subAP(int n) {
    // Reports success without spending, so callers need no separate test for infinite energy.
    if (_apInfinite) return true;
    if (_ap < n) return false;
    // Tested before the points are taken. timer() leaves _apTime alone while energy is full, so
    // without this restart an old time would give the spent point straight back.
    if (_ap >= _apMax) _apTime = nowSeconds();  // the clock starts when energy leaves the cap
    _ap = saturatingAdd(_ap, -n);
    announce("DC_AP", -n);
    return true;
}

void UserData::addMaxAP(int n) {
    _apMax = saturatingAdd(_apMax, n);
    if (_ap >= _apMax) _apTime = nowSeconds();
    announce("DC_MaxAP", n);
}

int UserData::getNextAddApTime() const {
    if (_apInfinite || _ap >= _apMax) return 0;
    const int64_t left = static_cast<int64_t>(_apTime) + kApInterval - nowSeconds();
    if (left < 0) return -1;
    // Until the next tick restarts a clock left in the future, the wait shown is one interval.
    return static_cast<int>(std::min<int64_t>(left, kApInterval));
}

int UserData::getAddMaxApTime() const {
    return _addMaxApTime;
}

void UserData::setAddMaxApTime(int count) {
    _addMaxApTime = count;
}

// ---- Currencies ------------------------------------------------------------------------------

void UserData::addGold(int n) {
    // Only the value in memory changes. A negative n skips the check in subGold() and can take the
    // balance below zero.
    _gold = saturatingAdd(_gold, n);
    announce("DC_Gold", n);
}

bool UserData::subGold(int n) {
    // Checked before anything changes, so a refused purchase leaves the balance alone and
    // announces nothing.
    if (_gold < n) return false;
    _gold = saturatingAdd(_gold, -n);
    announce("DC_Gold", -n);
    return true;
}

void UserData::addGem(int n) {
    _gem = saturatingAdd(_gem, n);
    announce("DC_Gem", n);
}

bool UserData::subGem(int n) {
    if (_gem < n) return false;
    _gem = saturatingAdd(_gem, -n);
    announce("DC_Gem", -n);
    return true;
}

void UserData::addExp(int n) {
    _exp = saturatingAdd(_exp, n);
    announce("DC_Exp", n);
}

bool UserData::subExp(int n) {
    if (_exp < n) return false;
    _exp = saturatingAdd(_exp, -n);
    announce("DC_Exp", -n);
    return true;
}

// ---- Props -----------------------------------------------------------------------------------

int UserData::getPropsCnt(int id) {
    if (!isPropId(id)) return 0;
    // A reference, so a negative count is corrected in the list itself and the next save writes 0;
    // that is why this getter is not const.
    int& count = _props[static_cast<std::size_t>(id - 1)];
    if (count < 0) count = 0;
    return count;
}

void UserData::addProps(int id, int n) {
    if (!isPropId(id)) return;
    int& count = _props[static_cast<std::size_t>(id - 1)];
    count = saturatingAdd(count, n);
    // The result is not used: if the save fails, the new count still stands in memory and goes out
    // with the next successful save.
    saveData();
    announce("DC_Props", n);
}

bool UserData::subProps(int id, int n) {
    // getPropsCnt() has already turned a negative count into 0, so the subtraction below starts
    // from the same number that was compared here.
    if (!isPropId(id) || getPropsCnt(id) < n) return false;
    int& count = _props[static_cast<std::size_t>(id - 1)];
    count = saturatingAdd(count, -n);
    saveData();
    return true;
}

// ---- Stars -----------------------------------------------------------------------------------

int UserData::getMapStar(int level) const {
    return starsOf(_mapStars, level);
}

void UserData::setMapStar(int level, int stars) {
    const int won = static_cast<int>(_mapStars.size());
    // Levels are won in order; a level beyond the next one would put stars under the wrong level
    // in the file, and no level gives more than three stars.
    if (level < 1 || level > won + 1 || level > chapters::kLevelCount || stars > kMaxStarsPerLevel) {
        engine::log("UserData::setMapStar: level %d with %d stars refused (%d levels won)", level, stars,
                    won);
        return;
    }
    const int before = getMapStar(level);
    if (stars <= before) return;
    if (level <= won)
        _mapStars[static_cast<std::size_t>(level - 1)] = stars;
    else
        _mapStars.push_back(stars);
    if (before == 0) addAP(1);  // the first win of a level gives back its energy
}

int UserData::getNextMapId() const {
    // Once the last level is won this is one past Global::kLevelCount, so callers must not take it
    // for an existing level.
    return static_cast<int>(_mapStars.size()) + 1;
}

int UserData::getStars() const {
    int total = 0;
    for (const int s : _mapStars) total += s;
    return total;
}

void UserData::setOldMapStar() {
    _oldMapStars = _mapStars;
}

int UserData::getOldMapStar(int level) const {
    return starsOf(_oldMapStars, level);
}

int UserData::getOldNextMapId() const {
    return static_cast<int>(_oldMapStars.size()) + 1;
}

// ---- Pieces ----------------------------------------------------------------------------------

bool UserData::upPiece(int id) {
    if (id < 1 || id > static_cast<int>(_pieces.size())) return false;
    int& rank = _pieces[static_cast<std::size_t>(id - 1)];
    if (rank >= SysPiece::kMaxRank) {
        engine::log("UserData::upPiece: piece %d is at the top rank %d already", id, rank);
        return false;
    }
    ++rank;
    if (SysPiece* piece = Sys::getInstance()->getPieceById(id)) piece->upGradeToRank(rank);
    return true;
}

// ---- Chests, stories, levels -----------------------------------------------------------------

engine::ValueVector UserData::getBoxStatus() {
    if (_boxStatus.empty()) _boxStatus.assign(chapters::kChapterCount, engine::Value(kNewBoxStatus));
    return _boxStatus;
}

void UserData::setBoxStatus(const engine::ValueVector& status) {
    // Taken as given, without a check of length or content; an empty list brings the closed chests
    // back at the next getBoxStatus().
    _boxStatus = status;
}

int UserData::getChapterStoryStatus(unsigned chapter) const {
    if (chapter < 1 || chapter > _chapterStoryStatus.size()) return 0;
    return _chapterStoryStatus[chapter - 1];
}

void UserData::setChapterStoryStatus(const std::vector<int>& status) {
    _chapterStoryStatus = status;
}

void UserData::setOpenMapId(int id) {
    _openMapId = std::max(_openMapId, id);
}

// ---- Purchases -------------------------------------------------------------------------------

void UserData::setDailyBuyDate(int yyyymmdd) {
    // A year-month-day number grows with the calendar, so a plain comparison orders the days. An
    // earlier date, as after the clock was set back, counts towards the stored day and does not
    // restart the daily count.
    if (_dailyBuyDate < yyyymmdd) {
        _dailyBuyDate = yyyymmdd;
        _buyDailyCnt = 1;
    } else {
        ++_buyDailyCnt;
    }
    ++_totalBuyDailyCnt;
}

void UserData::setBuyItemTime(int item) {
    // setDefaults() gives the list exactly kPurchasableItems entries and loading never resizes it,
    // so checking against the constant also protects the index.
    if (item < 1 || item > kPurchasableItems) return;
    _propsBuyTime[static_cast<std::size_t>(item - 1)] = nowSeconds();
}

int UserData::getBuyItemTime(int item) const {
    if (item < 1 || item > kPurchasableItems) return 0;
    // A negative time from the file reads as 0, the same as an item never bought.
    return std::max(0, _propsBuyTime[static_cast<std::size_t>(item - 1)]);
}

void UserData::setbuyGiftPackList(int pack) {
    if (pack < 1 || pack > kGiftPacks) return;
    ++_buyGiftPackList[static_cast<std::size_t>(pack - 1)];
}

int UserData::getUserBuyGiftPackCnt(int pack) const {
    if (pack < 1 || pack > kGiftPacks) return 0;
    return _buyGiftPackList[static_cast<std::size_t>(pack - 1)];
}
