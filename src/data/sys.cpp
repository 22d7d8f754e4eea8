/*
 * Builds the game's catalogue lists once and computes how hero pieces grow. The Sys constructor
 * turns a fixed price table and three JSON files into reference-counted objects held by its lists,
 * and the lookups hand out plain pointers into those lists. Props, enemy kinds and hero pieces are
 * found by position, items and skills by a search for their id. Hero pieces are the part that
 * changes later: upGrade moves rank, attack and next costs together.
 */
#include "data/sys.h"

#include <climits>
#include <cmath>

#include "data/data_file.h"
#include "data/formats/catalogue_json.h"

namespace {

const char* const kItemFile = "data/itemInfo.json";
const char* const kEnemyFile = "data/enemyInfo.json";
const char* const kSkillFile = "data/skillInfo.json";

Sys* gInstance = nullptr;

struct PropsValues {
    int id, price, bundleCount, bundlePrice;
};
// Rows must stay in id order from 1 without gaps, because getPropsById takes row id - 1.
constexpr PropsValues kProps[] = {
    {1, 3000, 5, 15000}, {2, 3000, 5, 15000}, {3, 5000, 5, 25000},
    {4, 4000, 5, 20000}, {5, 4000, 5, 20000}, {6, 1000, 0, 0},
};
constexpr int kPieceCount = 5;

// Experience and gold of the upgrade that follows reaching a rank (index = new rank).
struct UpgradeCost {
    int exp, gold;
};
// Row 0 only pads the table so that a rank indexes it directly. upGrade reads the row after
// raising the rank, so rank 10 needs a row too, although no upgrade follows it.
constexpr UpgradeCost kUpgradeCosts[SysPiece::kMaxRank + 1] = {
    {0, 0},       {50, 200},     {120, 560},    {215, 1160},   {400, 2400},   {715, 4790},
    {1200, 9000}, {1950, 16300}, {2800, 26000}, {3900, 39900}, {3900, 39900},
};

// A double brought into int range (absurd inputs must not overflow the conversion).
int clampToInt(double value) {
    // The negated comparison also catches NaN, which becomes INT_MAX instead of reaching the cast.
    if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
    if (!(value > static_cast<double>(INT_MIN))) return INT_MIN;
    return static_cast<int>(value);
}

int baseAtkFromItems(const std::vector<datafile::ItemRecord>& items, int id) {
    for (const auto& item : items) {
        if (item.id == id) return item.atk;
    }
    return 0;
}

}  // namespace

int myCeil(int a, int b) {
    if (b < 2 || b > 8) return 0;
    const int d = a % 10;
    // With b = 5, 12 gives 15, while 15 and 17 give 20. The sum is made in long long because
    // adding 10 near INT_MAX would overflow an int.
    const long long base = static_cast<long long>(a) - d;
    return clampToInt(static_cast<double>(d >= b ? base + 10 : base + b));
}

// --- Records ---

SysProps* SysProps::create(int id, int price, int bundleCount, int bundlePrice) {
    return engine::createAutoreleased<SysProps>(id, price, bundleCount, bundlePrice);
}

bool SysProps::init(int id_, int price_, int bundleCount_, int bundlePrice_) {
    id = id_;
    price = price_;
    bundleCount = bundleCount_;
    bundlePrice = bundlePrice_;
    return true;
}

SysItem* SysItem::create(int id, int atk) {
    return engine::createAutoreleased<SysItem>(id, atk);
}

bool SysItem::init(int id_, int atk_) {
    id = id_;
    atk = atk_;
    return true;
}

SysEnemyItem* SysEnemyItem::create(int baseBlood) {
    return engine::createAutoreleased<SysEnemyItem>(baseBlood);
}

bool SysEnemyItem::init(int baseBlood_) {
    baseBlood = baseBlood_;
    return true;
}

SysSkillInfo* SysSkillInfo::create(int id, std::string name, std::string info, int skillpicId, int cd) {
    return engine::createAutoreleased<SysSkillInfo>(id, std::move(name), std::move(info), skillpicId, cd);
}

bool SysSkillInfo::init(int id_, std::string name_, std::string info_, int skillpicId, int cd_) {
    id = id_;
    name = std::move(name_);
    info = std::move(info_);
    skillpic_id = skillpicId;
    cd = cd_;
    return true;
}

// --- Hero pieces ---

SysPiece* SysPiece::create(int id) {
    // Reads the item file itself rather than going through Sys; the registry uses the other
    // overload with the attack it has already loaded.
    const auto items = datareader::readRecords(kItemFile, datafile::parseItemInfo);
    return create(id, baseAtkFromItems(items, id));
}

SysPiece* SysPiece::create(int id, int baseAtk) {
    return engine::createAutoreleased<SysPiece>(id, baseAtk);
}

bool SysPiece::init(int id_, int baseAtk_) {
    id = id_;
    rank = 1;
    starLevel = 1;
    baseAtk = baseAtk_;
    hurts = baseAtk_;  // a new piece attacks with its base attack, not with getHurts(baseAtk, 1)
    expCost = kUpgradeCosts[1].exp;
    goldCost = kUpgradeCosts[1].gold;
    return true;
}

int SysPiece::getHurts(int baseAtk, int rank) {
    if (rank <= 0) return 0;
    const double steps = rank - 1;
    // Base attack 30 at rank 3 has 2 steps: 30 x 6.96 / 150 + 4 is about 5.4, rounded up to 6,
    // which myCeil lifts to 10, so the total is 30 + 10 + 8 = 48. At rank 1 myCeil(0, 5) still
    // adds 5, so the result is baseAtk + 5.
    const double grown = std::ceil(baseAtk * std::pow(steps, 2.8) / 150.0 + 2.0 * steps);
    const double total = static_cast<double>(baseAtk) + myCeil(clampToInt(grown), 5) + 4.0 * steps;
    return clampToInt(total);
}

void SysPiece::upGrade() {
    if (rank >= kMaxRank || rank < 1) return;
    // The rank goes up first because the attack and the cost row below belong to the new rank.
    // Attack is recomputed from baseAtk, so rounding does not build up over upgrades. Gold and
    // experience are neither checked nor deducted here.
    ++rank;
    hurts = getHurts(baseAtk, rank);
    starLevel = rank;
    expCost = kUpgradeCosts[rank].exp;
    goldCost = kUpgradeCosts[rank].gold;
}

// The loop repeats upGrade's own rank limits: with a target of 12, upGrade would do nothing at
// rank 10 and the loop would never end. A target at or below the current rank changes nothing.
void SysPiece::upGradeToRank(int target) {
    while (rank >= 1 && rank < kMaxRank && rank < target) upGrade();
}

int SysPiece::getUpGradedHurts() const {
    if (rank >= 1 && rank < kMaxRank) return getHurts(baseAtk, rank + 1);
    return hurts;
}

// --- Registry ---

Sys* Sys::getInstance() {
    if (!gInstance) gInstance = new Sys();
    return gInstance;
}

void Sys::destroyInstance() {
    if (!gInstance) return;
    // Gives up the reference held since new; a later getInstance builds a fresh registry with its
    // pieces back at rank 1.
    gInstance->release();
    gInstance = nullptr;
}

// readItems must run before createPieces, which looks up attacks in the item list. Nothing called
// here may use getInstance: gInstance is still null until the constructor returns, so that would
// start another build.
Sys::Sys() {
    createProps();
    readEnemyItems();
    readItems();
    readSkillInfos();
    createPieces();
}

void Sys::createProps() {
    for (const PropsValues& p : kProps)
        props.emplace_back(SysProps::create(p.id, p.price, p.bundleCount, p.bundlePrice));
}

void Sys::readEnemyItems() {
    for (const auto& r : datareader::readRecords(kEnemyFile, datafile::parseEnemyInfo)) {
        enemyItems.emplace_back(SysEnemyItem::create(r.baseBlood));
    }
}

void Sys::readItems() {
    for (const auto& r : datareader::readRecords(kItemFile, datafile::parseItemInfo)) {
        items.emplace_back(SysItem::create(r.id, r.atk));
    }
}

void Sys::readSkillInfos() {
    for (const auto& r : datareader::readRecords(kSkillFile, datafile::parseSkillInfo)) {
        skillInfos.emplace_back(SysSkillInfo::create(r.id, r.name, r.info, r.skillpicId, r.cd));
    }
}

void Sys::createPieces() {
    // The item list was just read; each piece takes its base attack from it.
    for (int id = 1; id <= kPieceCount; ++id) {
        // A missing item still yields a piece, with attack 0, so that piece id stays at position
        // id - 1 for getPieceById.
        const SysItem* item = getItemById(id);
        pieces.emplace_back(SysPiece::create(id, item ? item->atk : 0));
    }
}

SysProps* Sys::getPropsById(int id) const {
    if (id < 1 || id > getMaxPropsId()) return nullptr;
    return props[id - 1];
}

SysPiece* Sys::getPieceById(int id) const {
    if (id < 1 || id > getMaxPieceId()) return nullptr;
    return pieces[id - 1];
}

SysItem* Sys::getItemById(int id) const {
    // Ids come from the file and need not match positions, so the list is searched; the first of
    // duplicate ids wins.
    for (const auto& item : items) {
        if (item->id == id) return item;
    }
    return nullptr;
}

SysEnemyItem* Sys::getEnemyItem(int kind) const {
    // Enemy objects keep no id, so file order alone ties a record to its kind.
    if (kind < 1 || kind > static_cast<int>(enemyItems.size())) return nullptr;
    return enemyItems[kind - 1];
}

SysSkillInfo* Sys::getSkillInfoById(int id) const {
    for (const auto& skill : skillInfos) {
        if (skill->id == id) return skill;
    }
    return nullptr;
}
