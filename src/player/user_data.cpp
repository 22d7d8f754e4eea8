/*
 * Holds the player's single profile in memory, changes it through range-checked methods and
 * converts it to and from a dictionary that ProfileFile stores. The first getInstance() call sets
 * the defaults, loads the file over them and takes the first star snapshot. The defaults must come
 * first, because they size the lists that loading then fills in place. Energy and currency methods
 * store the new value and then announce the change. Apart from loading, only the props methods
 * save by themselves; after other changes the caller has to call saveData().
 */
#include "player/user_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/game_custom_event.h"
#include "app/global.h"
#include "data/sys.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "player/profile_file.h"

namespace {

UserData* s_instance = nullptr;

constexpr const char* kNewBoxStatus = "111";  // three closed chests of one chapter
constexpr int kMaxStarsPerLevel = 9;          // stars are stored as one decimal digit per level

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

// Overwrites the first entries of list with those of the stored array; a value of another type
// leaves the list as it is.
void readIntArrayInto(const engine::Value& stored, std::vector<int>& list) {
    if (stored.getType() != engine::Value::Type::VECTOR) return;
    const auto& array = stored.asValueVector();
    // The list keeps its own length. A stored array of 3 read into a list of 13 changes the first
    // three entries and leaves ten at their defaults; a longer array is cut at 13.
    const std::size_t n = std::min(list.size(), array.size());
    for (std::size_t i = 0; i < n; ++i) list[i] = array[i].asInt();
}

void readInt(const engine::ValueMap& dict, const char* key, int& field) {
    if (dict.has(key)) field = dict.at(key).asInt();
}

void readBool(const engine::ValueMap& dict, const char* key, bool& field) {
    if (dict.has(key)) field = dict.at(key).asBool();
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

// Fills the energy time and the lists whose size or content is not fixed by the member
// initialisers. The plain numbers and the star list are not touched, so this is not a full reset
// of a used profile.
void UserData::setDefaults() {
    const Sys* sys = Sys::getInstance();
    // A new profile starts counting energy from now; starting from zero would look like decades of
    // missed intervals.
    _apTime = nowSeconds();
    _props.assign(static_cast<std::size_t>(sys->getMaxPropsId()), 0);
    _propsBuyTime.assign(kPurchasableItems, 0);
    _buyGiftPackList.assign(kGiftPacks, 0);
    // Pieces start at rank 1, unlike the counters above, which start at 0.
    _pieces.assign(static_cast<std::size_t>(sys->getMaxPieceId()), 1);
    _boxStatus.assign(Global::kChapterCount, engine::Value(kNewBoxStatus));
    _chapterStoryStatus.clear();
}

void UserData::loadData() {
    // Both names are checked before the defaults are written. With only the main file missing,
    // writing defaults would create a new main file, and load() would then prefer it to the backup
    // that holds the real progress.
    const ProfileFile file(_path);
    // A new profile is written first and read back like any other, so the file always exists.
    if (!file.mainExists() && !file.backupExists()) saveData();
    // load() may rename a broken main file, so its existence is asked again afterwards. The save
    // that follows finds no main file to keep and therefore leaves the backup as it is.
    fromValueMap(file.load().dict);
    // Restored from the backup (or the defaults after a broken file): make the main file whole again.
    if (!file.mainExists()) saveData();
}

bool UserData::saveData() {
    if (ProfileFile(_path).save(toValueMap())) return true;
    engine::log("UserData: cannot save the profile to %s", _path.c_str());
    return false;
}

void UserData::timer(float /*dt*/) {
    if (_apInfinite) return;
    const int64_t now = nowSeconds();
    // The clock keeps the unfinished part of an interval; missed intervals are credited at once.
    int points = 0;
    // A point is due once 900 whole seconds have passed. With 2 of 5 points, _apTime 1000 and now
    // 2950, the time moves to 1900 and then 2800, giving 2 points and carrying 150 seconds over.
    // The local count stands in for _ap, which changes only in addAP() below, and stops the loop
    // at the cap.
    for (int count = _ap; count < _apMax && static_cast<int64_t>(_apTime) + kApInterval - 1 < now; ++count) {
        _apTime += kApInterval;
        ++points;
    }
    // One call for the whole sum means one announcement, however many intervals were missed.
    if (points > 0) addAP(points);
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

// A missing key keeps its default; an array of another type is ignored.
void UserData::fromValueMap(const engine::ValueMap& dict) {
    readInt(dict, "sceneId", _sceneId);
    readInt(dict, "ap", _ap);
    readInt(dict, "ap_max", _apMax);
    readBool(dict, "ap_infinite", _apInfinite);
    // A stored time of zero or less is ignored and the time from setDefaults() stays; otherwise
    // timer() would fill the energy up to the cap at once.
    if (dict.at("ap_time").asInt() > 0) _apTime = dict.at("ap_time").asInt();

    if (dict.has("mapStar")) {
        const std::string text = dict.at("mapStar").asString();
        // The length of this list is the number of won levels, so it is rebuilt from the text
        // instead of being overwritten in place.
        _mapStars.clear();
        for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(Global::kLevelCount); ++i) {
            const char c = text[i];
            // An unexpected character becomes 0 instead of being skipped, so later levels keep
            // their places: "3x2" gives 3, 0, 2.
            _mapStars.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
        }
    }

    readIntArrayInto(dict.at("props"), _props);
    // This list and the story list take the length of the stored array, unlike the fixed-size
    // ones. An empty chest list is filled in again by getBoxStatus().
    if (dict.at("boxStatus").getType() == engine::Value::Type::VECTOR) {
        _boxStatus.clear();
        for (const auto& entry : dict.at("boxStatus").asValueVector()) _boxStatus.emplace_back(entry.asInt());
    }
    if (dict.at("chapterStoryStatus").getType() == engine::Value::Type::VECTOR) {
        _chapterStoryStatus.clear();
        for (const auto& entry : dict.at("chapterStoryStatus").asValueVector())
            _chapterStoryStatus.push_back(entry.asInt());
    }
    readIntArrayInto(dict.at("propsBuyTime"), _propsBuyTime);
    readIntArrayInto(dict.at("buyGiftPackList"), _buyGiftPackList);

    // Always one rank per catalogue piece, so a short array cannot leave a piece without one.
    readIntArrayInto(dict.at("pieces"), _pieces);
    // Ranks live both in _pieces and in the catalogue's pieces, so the loaded ones are passed on
    // here. Index 0 belongs to piece 1.
    Sys* sys = Sys::getInstance();
    for (std::size_t i = 0; i < _pieces.size(); ++i)
        if (SysPiece* piece = sys->getPieceById(static_cast<int>(i) + 1)) piece->upGradeToRank(_pieces[i]);

    if (dict.has("addMaxApTime")) setAddMaxApTime(dict.at("addMaxApTime").asInt());
    readInt(dict, "today", _today);
    readInt(dict, "gold", _gold);
    readInt(dict, "gem", _gem);
    readInt(dict, "exp", _exp);
    readInt(dict, "buyedGift", _buyedGift);
    readInt(dict, "dailyBuyDate", _dailyBuyDate);
    readInt(dict, "buyDailyCnt", _buyDailyCnt);
    readInt(dict, "totalBuyDailyCnt", _totalBuyDailyCnt);
    readInt(dict, "unlockMapId", _unlockMapId);
    readInt(dict, "openMapId", _openMapId);
    readBool(dict, "isFirstEnterGame", isFirstEnterGame);
    readBool(dict, "isFirstPassChapter", isFirstPassChapter);
    readBool(dict, "isFirstPopStrengthen", isFirstPopStrengthen);
    readBool(dict, "isFirstPopBuyGold", isFirstPopBuyGold);
    readBool(dict, "isFirstFail", isFirstFail);
    readBool(dict, "isMusicOn", isMusicOn);
    readBool(dict, "isSoundOn", isSoundOn);
    readBool(dict, "buyGoldDiscount", buyGoldDiscount);
    readBool(dict, "buyYiFenQian", _buyYiFenQian);
    readInt(dict, "buyPackageCnt", _buyPackageCnt);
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
    // With _apTime 1000 and now 1300 this gives 600 seconds. It reaches 0 at 1900 and is negative
    // from 1901 until timer() credits the point.
    const int64_t left = static_cast<int64_t>(_apTime) + kApInterval - nowSeconds();
    if (left < 0) return -1;
    return static_cast<int>(std::min<int64_t>(left, INT_MAX));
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

// With 3 levels won, levels 1 to 3 can be improved and level 4 is appended, while level 5 is
// refused because it would be stored in the place of level 4.
void UserData::setMapStar(int level, int stars) {
    const int won = static_cast<int>(_mapStars.size());
    // Levels are won in order; a level beyond the next one, or stars that do not fit one digit,
    // would put stars under the wrong level in the file.
    if (level < 1 || level > won + 1 || level > Global::kLevelCount || stars > kMaxStarsPerLevel) {
        engine::log("UserData::setMapStar: level %d with %d stars refused (%d levels won)", level, stars,
                    won);
        return;
    }
    const int before = getMapStar(level);
    // Also turns away zero or negative stars for a level not won yet, so a lost level never
    // lengthens the list.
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
    // Changes the list through the reference; there is no upper limit here and no save.
    ++rank;
    // A piece without a catalogue entry still gains its rank in the list, and the method still
    // returns true.
    if (SysPiece* piece = Sys::getInstance()->getPieceById(id)) piece->upGradeToRank(rank);
    return true;
}

// ---- Chests, stories, levels -----------------------------------------------------------------

engine::ValueVector UserData::getBoxStatus() {
    if (_boxStatus.empty()) _boxStatus.assign(Global::kChapterCount, engine::Value(kNewBoxStatus));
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
