/*
 * Turns a skill id into a skill object and plays it against the puzzle board: cells are chosen at
 * once, an effect runs, and the hits land at a frame of that effect or when a flight ends. Two
 * kinds of op lock overlap. The skill holds one from its construction until it settles, and most
 * strikes hold their own until they land, so a skill may finish while its strikes are still in the
 * air. finish() drops the link to the enemy, so attack code reads the enemy's column and position
 * before calling it.
 */
#include "battle/skill.h"

#include <memory>

#include "foundation/sound_mgr.h"
#include "battle/battle_art.h"
#include "battle/enemy_board.h"
#include "board/random.h"
#include "data/sys.h"
#include "engine/action.h"

namespace {

constexpr int kPuzzleColumns = 8;
constexpr int kPuzzleRows = 8;
constexpr float kPalmFlight = 0.7f;  // seconds a piercing palm takes down the board
constexpr const char* kImpact = "export/item/item_2_5.csb";
constexpr int kImpactFrame = 5;

// Hit types of the puzzle board's killsItem.
constexpr int kHitIce = 3, kHitChain = 4, kHitMetal = 6, kHitFlame = 7, kHitCrate = 8, kHitPoison = 10,
              kHitCountdown = 11;
// Value passed with the hits of skills without a rank; ranked skills pass their rank in the same
// place.
constexpr int kObstacleValue = 3;

void playSound(Sound sound) {
    SoundMgr::getInstance()->playSound(sound);
}

EnemyBoard* liveBoard() {
    return EnemyBoard::getInstance();
}

// Falls back to the idle board, so an effect callback that runs after the enemy board has gone
// still has an object to call.
BoardUnderAttack& puzzle() {
    EnemyBoard* board = liveBoard();
    return board ? board->board() : idleBoardUnderAttack();
}

bool onPuzzle(int row, int column) {
    return row >= 0 && row < kPuzzleRows && column >= 0 && column < kPuzzleColumns;
}

std::vector<int> eligibleInColumn(int column, int firstRow) {
    std::vector<int> cells;
    // Lets callers pass a column beyond the edge and get an empty list. Without this test column
    // -1 in row 1 would become cell 7, the last cell of row 0.
    if (column < 0 || column >= kPuzzleColumns) return cells;
    for (int row = firstRow; row < kPuzzleRows; ++row) {
        const int cell = row * kPuzzleColumns + column;
        if (puzzle().isEligible(cell)) cells.push_back(cell);
    }
    return cells;
}

// Draws up to count different cells at random. The list is taken by value, so the caller's order
// stays as it was, and a list no longer than count comes back whole.
std::vector<int> takeShuffled(std::vector<int> cells, int count) {
    shuffleList(cells);
    if (static_cast<int>(cells.size()) > count) cells.resize(static_cast<std::size_t>(count));
    return cells;
}

// The enemy board's effect layer and a puzzle cell's centre on it.
engine::Node* enemyEffects() {
    EnemyBoard* board = liveBoard();
    return board ? board->getEffectLayer() : nullptr;
}

engine::Node* puzzleEffects() {
    engine::Node* layer = puzzle().boardEffectLayer();
    return layer ? layer : enemyEffects();
}

engine::Point cellOn(engine::Node* layer, int cell) {
    return toNodeSpace(layer, puzzle().cellWorldPosition(cell));
}

bool isHitEvent(const engine::EventFrame& event, int frame) {
    return isEventAt(event, "Sprite_1", frame);
}

// The op lock one strike holds from its start until its hit or the end of its effect.
class StrikeLock {
public:
    // Locking happens here, not in the constructor, and there is no destructor that unlocks.
    // Dropping the last pointer therefore leaves the board locked; the code that takes a lock must
    // see that release() is reached.
    static std::shared_ptr<StrikeLock> take() {
        puzzle().setOpLock();
        return std::make_shared<StrikeLock>();
    }
    void release() {
        // Both the hit and the end of the effect call release(), so the second call must do
        // nothing, or it would give back a lock that belongs to someone else.
        if (_released) return;
        _released = true;
        if (liveBoard()) puzzle().unsetOpLock();
    }

private:
    bool _released = false;
};
using StrikeLockPtr = std::shared_ptr<StrikeLock>;

// A strike's effect at a puzzle cell: hit() at the frame event, then the lock goes at the end.
void strikeAt(engine::Node* layer, const char* effect, int cell, int hitFrame, std::function<void()> hit,
              const StrikeLockPtr& lock, std::function<void()> ended = {}) {
    // Shared through a pointer because copies of the callback would otherwise each have their own
    // flag; a repeated frame event must not hit the cell twice.
    auto done = std::make_shared<bool>(false);
    auto land = [hit, lock, done]() {
        if (*done) return;
        *done = true;
        if (hit) hit();
        if (lock) lock->release();
    };
    playLayoutOnce(
        layer, effect, cellOn(layer, cell), 0,
        [lock, ended]() {
            // Normally the hit has already released the lock. This call covers an effect that ends
            // without its hit frame: the board is unlocked, but no hit is made.
            if (lock) lock->release();
            if (ended) ended();
        },
        [land, hitFrame](const engine::EventFrame& event) {
            if (isHitEvent(event, hitFrame)) land();
        });
}

}  // namespace

// --- Skill ------------------------------------------------------------------------------------------

Skill::Skill() {
    // The lock is taken on creation, before attack(), and only with a live enemy board. _holdsLock
    // records that, so settle() gives back only what was taken.
    if (liveBoard()) {
        puzzle().setOpLock();
        _holdsLock = true;
    }
}

Skill::~Skill() {
    // A skill destroyed before finish() still returns its lock and reports the end of the attack,
    // but does not call skillEnded on its enemy.
    if (!_ended) settle();
}

void Skill::settle() {
    // Set first, so that a finish() reached from the calls below returns at once and the board
    // hears of the end only once.
    _ended = true;
    if (_holdsLock && liveBoard()) puzzle().unsetOpLock();
    _holdsLock = false;
    if (EnemyBoard* board = liveBoard()) board->attackEnded();
}

void Skill::finish() {
    if (_ended) return;
    settle();
    if (EnemyItem* item = _item) {
        // The enemy's reference may be the last one: this object stays to the end of the frame.
        retain();
        autorelease();
        // The link is cut before the enemy is told, so from here on column() answers 0 and
        // enemyPosition() the origin.
        _item = nullptr;
        item->skillEnded(this);
    }
}

int Skill::column() const {
    return _item ? _item->getPosX() : 0;
}

engine::Point Skill::enemyPosition() const {
    if (!_item) return engine::Point();
    return _item->getParent() ? _item->getParent()->convertToWorldSpace(_item->getPosition())
                              : _item->getPosition();
}

// --- Heavy strike -----------------------------------------------------------------------------------

void HeavyStrikeSkill::attack() {
    const int c = column();
    playSound(Sound::Skill1);
    // Each row gives one strike around the enemy's column: the cell itself and its left and right
    // neighbours are candidates, and one is drawn at random. The column tests stop a neighbour
    // from wrapping: with c = 7 in row 0, x + 1 would be cell 8, the first cell of row 1.
    for (int row : _rows) {
        const int x = row * kPuzzleColumns + c;
        std::vector<int> candidates;
        if (puzzle().isEligible(x)) candidates.push_back(x);
        if (c < kPuzzleColumns - 1 && puzzle().isEligible(x + 1)) candidates.push_back(x + 1);
        if (c > 0 && puzzle().isEligible(x - 1)) candidates.push_back(x - 1);
        shuffleList(candidates);
        attackLine(x, candidates, _endsWithStrike);
    }
    // With _endsWithStrike the effect's end callback finishes the skill instead. Otherwise the
    // skill ends now, and the strikes' own locks keep the board closed.
    if (!_endsWithStrike) finish();
}

void HeavyStrikeSkill::attackLine(int cell, std::vector<int> candidates, bool endsSkill) {
    StrikeLockPtr lock = StrikeLock::take();
    // Holds a reference to the skill until the effect has ended, but only when that effect has to
    // finish it.
    engine::RefPtr<Skill> self(endsSkill ? this : nullptr);
    engine::Node* layer = enemyEffects();
    playLayoutOnce(layer, "export/enemy/ZhongZhangEffect.csb", cellOn(layer, cell), 0,
                   [candidates, lock, self]() {
                       // The effect plays even when the row had no eligible cell. In that case
                       // nothing follows that could release the lock, so it is released here;
                       // otherwise the same lock passes on to the impact and is held until the
                       // hit.
                       if (candidates.empty()) {
                           lock->release();
                       } else {
                           const int target = candidates.front();
                           strikeAt(
                               puzzleEffects(), kImpact, target, kImpactFrame,
                               [target]() { puzzle().hitCell(target, kHitMetal, kObstacleValue); }, lock);
                       }
                       if (self) self->finish();
                   });
}

Skill_1* Skill_1::create() {
    Skill_1* skill = engine::createAutoreleased<Skill_1>();
    skill->_rows = {0};
    skill->_endsWithStrike = true;
    return skill;
}

Skill_2* Skill_2::create() {
    Skill_2* skill = engine::createAutoreleased<Skill_2>();
    skill->_rows = {1, 0};
    return skill;
}

Skill_3* Skill_3::create() {
    Skill_3* skill = engine::createAutoreleased<Skill_3>();
    skill->_rows = {1, 0, 2};
    return skill;
}

// --- Piercing palm ----------------------------------------------------------------------------------

void PiercingPalmSkill::attack() {
    const int c = column();
    const float x = enemyPosition().x;
    // The two offset lists run in parallel and need equal lengths: one picks the puzzle column,
    // the other shifts the palm from the enemy's own x. For Skill_6 with c = 6 the targets are 6,
    // 7 and 8; 8 is off the board, so two palms at most fly, shifted by -72 and 0.
    for (std::size_t i = 0; i < _columnOffsets.size(); ++i) {
        const int target = c + _columnOffsets[i];
        if (target < 0 || target >= kPuzzleColumns) continue;
        std::vector<int> cells = takeShuffled(eligibleInColumn(target, 0), _cellsPerColumn);
        if (cells.empty()) continue;
        playSound(Sound::Skill2);
        attackLine(x + _xOffsets[i], cells);
    }
    finish();
}

void PiercingPalmSkill::attackLine(float x, std::vector<int> cells) {
    StrikeLockPtr lock = StrikeLock::take();
    engine::Node* layer = enemyEffects();
    if (!layer) {
        lock->release();
        return;
    }
    // The cells share one column, so the first one is enough to find it; the list must not be
    // empty. The palm flies to the centre of row 7 in that column, but keeps its own x.
    const int column = cells.front() % kPuzzleColumns;
    const float bottomY = puzzle().cellWorldPosition((kPuzzleRows - 1) * kPuzzleColumns + column).y;
    engine::Node* palm = loopLayout("export/enemy/PoKongZhangEffect.csb");
    // An empty node takes the place of a layout that did not load, so the flight still runs and
    // the hits still land.
    if (!palm) palm = engine::Node::create();
    palm->setRotation(180.f);
    palm->setPosition(toNodeSpace(layer, engine::Point(x, enemyPosition().y)));
    layer->addChild(palm);
    // The chosen cells are hit together when the palm reaches the bottom, not one after another as
    // it passes them. The lock goes only after the last of them.
    auto arrive = [cells, lock]() {
        for (int cell : cells) {
            playLayoutOnce(puzzleEffects(), kImpact, cellOn(puzzleEffects(), cell), 0);
            puzzle().hitCell(cell, kHitMetal, kObstacleValue);
        }
        lock->release();
    };
    // The order matters: the hits come after the move, and the palm removes itself last.
    palm->runAction(engine::Sequence::create(
        engine::MoveTo::create(kPalmFlight, toNodeSpace(layer, engine::Point(x, bottomY))),
        engine::CallFunc::create(arrive), engine::RemoveSelf::create()));
}

Skill_4* Skill_4::create() {
    Skill_4* skill = engine::createAutoreleased<Skill_4>();
    skill->_columnOffsets = {0};
    skill->_xOffsets = {0.f};
    return skill;
}

Skill_5* Skill_5::create() {
    Skill_5* skill = engine::createAutoreleased<Skill_5>();
    skill->_columnOffsets = {0, 1};
    skill->_xOffsets = {-36.f, 36.f};
    return skill;
}

Skill_6* Skill_6::create() {
    Skill_6* skill = engine::createAutoreleased<Skill_6>();
    skill->_columnOffsets = {0, 1, 2};
    skill->_xOffsets = {-72.f, 0.f, 72.f};
    skill->_cellsPerColumn = 2;
    return skill;
}

// --- Grass soldiers ---------------------------------------------------------------------------------

void GrassSoldierSkill::attack() {
    const int c = column();
    // Without a sound per column the sound plays once up front, even if no cell turns out to be
    // eligible; with it, a column without cells stays silent.
    if (!_soundPerColumn) playSound(Sound::Skill3);
    for (int offset : _columnOffsets) {
        // A column beyond the edge yields no cells. Skill_9 at c = 0 asks for columns -1, 0 and 1,
        // and so strikes at most 2 + 2 = 4 cells instead of 6.
        const std::vector<int> cells = takeShuffled(eligibleInColumn(c + offset, _firstRow), _cellsPerColumn);
        if (cells.empty()) continue;
        if (_soundPerColumn) playSound(Sound::Skill3);
        for (int cell : cells) attackLine(cell);
    }
    finish();
}

void GrassSoldierSkill::attackLine(int cell) {
    strikeAt(
        enemyEffects(), "export/enemy/CaoMuJieBinEffect.csb", cell, 27,
        [cell]() { puzzle().hitCell(cell, kHitFlame, kObstacleValue); }, StrikeLock::take());
}

Skill_7* Skill_7::create() {
    Skill_7* skill = engine::createAutoreleased<Skill_7>();
    skill->_columnOffsets = {0};
    // Row 0 is left out of the choice for this skill.
    skill->_firstRow = 1;
    skill->_soundPerColumn = false;
    return skill;
}

Skill_8* Skill_8::create() {
    Skill_8* skill = engine::createAutoreleased<Skill_8>();
    skill->_columnOffsets = {-1, 0};
    return skill;
}

Skill_9* Skill_9::create() {
    Skill_9* skill = engine::createAutoreleased<Skill_9>();
    skill->_columnOffsets = {-1, 0, 1};
    skill->_cellsPerColumn = 2;
    return skill;
}

// --- Poison water -----------------------------------------------------------------------------------

void PoisonWaterSkill::attack() {
    const std::vector<int> cells = takeShuffled(eligibleInColumn(column(), 0), _cells);
    const bool single = _cells == 1;
    // The one-cell version is silent when it finds no target; the versions for several cells play
    // the sound regardless.
    if (!single || !cells.empty()) playSound(Sound::Skill4);
    if (cells.empty()) {
        finish();
        return;
    }
    // Counts the cells really found, not _cells, and is set before the first effect starts because
    // attackDone counts it down. With three cells it goes 3, 2, 1, 0, and the third effect to end
    // finishes the skill.
    _effectsLeft = static_cast<int>(cells.size());
    for (int cell : cells) attackLine(cell, single);
}

void PoisonWaterSkill::attackLine(int cell, bool strikeLock) {
    // With several cells no strike lock is taken: the skill's own lock already lasts until the
    // final effect has ended.
    StrikeLockPtr lock = strikeLock ? StrikeLock::take() : nullptr;
    // Each effect keeps the skill alive until its end callback, which needs the counter.
    engine::RefPtr<PoisonWaterSkill> self(this);
    engine::Node* layer = enemyEffects();
    auto done = std::make_shared<bool>(false);
    playLayoutOnce(
        layer, "export/enemy/dushui.csb", cellOn(layer, cell), 0,
        [self, lock]() {
            if (lock) lock->release();
            self->attackDone();
        },
        [cell, lock, done](const engine::EventFrame& event) {
            // Only the frame number is compared here, with no sprite name as in strikeAt, and the
            // flag again limits the effect to one hit.
            if (event.getFrameIndex() != 20 || *done) return;
            *done = true;
            puzzle().hitCell(cell, kHitPoison, kObstacleValue);
            if (lock) lock->release();
        });
}

void PoisonWaterSkill::attackDone() {
    if (--_effectsLeft <= 0) finish();
}

Skill_10* Skill_10::create() {
    Skill_10* skill = engine::createAutoreleased<Skill_10>();
    skill->_cells = 1;
    return skill;
}

Skill_11* Skill_11::create() {
    Skill_11* skill = engine::createAutoreleased<Skill_11>();
    skill->_cells = 2;
    return skill;
}

Skill_12* Skill_12::create() {
    Skill_12* skill = engine::createAutoreleased<Skill_12>();
    skill->_cells = 3;
    return skill;
}

// --- Freeze, petrify, chains ------------------------------------------------------------------------

std::vector<int> RankedSkill::footprintCells(int cell, Footprint footprint) {
    const int row = cell / kPuzzleColumns, col = cell % kPuzzleColumns;
    std::vector<std::pair<int, int>> steps = {{0, 0}};
    switch (footprint) {
        case Footprint::Single:
            break;
        case Footprint::Cross:
            steps.insert(steps.end(), {{-1, 0}, {1, 0}, {0, -1}, {0, 1}});
            break;
        case Footprint::Square:
            steps.insert(steps.end(), {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}});
            break;
        case Footprint::Diagonals:
            steps.insert(steps.end(), {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}});
            break;
        case Footprint::DoubleDiagonals:
            steps.insert(steps.end(),
                         {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-2, -2}, {-2, 2}, {2, -2}, {2, 2}});
            break;
    }
    std::vector<int> cells;
    for (const auto& [dr, dc] : steps)
        if (onPuzzle(row + dr, col + dc)) cells.push_back((row + dr) * kPuzzleColumns + col + dc);
    return cells;
}

void RankedSkill::attack() {
    const std::vector<int> cells = eligibleInColumn(column(), 0);
    // An empty column must be skipped, since the random index would otherwise be drawn from 0 to
    // -1. The skill then ends without sound or effect.
    if (!cells.empty()) {
        const int x = cells[static_cast<std::size_t>(random(0, static_cast<int>(cells.size()) - 1))];
        playSound(_sound);
        attackLine(x);
    }
    finish();
}

void RankedSkill::attackLine(int cell) {
    const std::vector<int> cells = footprintCells(cell, _footprint);
    // Type and rank are copied because attack() finishes the skill right after this call and it
    // may be gone when the hit frame comes. The rank must therefore be set before attack().
    const int type = _hitType, rank = getRank();
    strikeAt(
        puzzleEffects(), _effect, cell, _hitFrame, [cells, type, rank]() { attackDone(cells, type, rank); },
        StrikeLock::take());
}

void RankedSkill::attackDone(const std::vector<int>& cells, int type, int rank) {
    for (int cell : cells)
        if (puzzle().isOccupied(cell)) puzzle().hitCell(cell, type, rank);
}

namespace {

// The frame given here has to match an event of the effect's layout: if that event does not come,
// the effect plays to its end and nothing is hit.
template <class T>
T* makeRanked(const char* effect, int type, int frame, Sound sound, RankedSkill::Footprint footprint) {
    T* skill = engine::createAutoreleased<T>();
    skill->configure(effect, type, frame, sound, footprint);
    return skill;
}

constexpr const char* kFreeze = "export/enemy/BingDongEffect.csb";
constexpr const char* kPetrify = "export/enemy/ShiHuaEffect.csb";
constexpr const char* kChains = "export/enemy/tiesuo.csb";
using FP = RankedSkill::Footprint;

}  // namespace

void RankedSkill::configure(const char* effect, int type, int frame, Sound sound, Footprint footprint) {
    _effect = effect;
    _hitType = type;
    _hitFrame = frame;
    _sound = sound;
    _footprint = footprint;
}

Skill_13* Skill_13::create() {
    return makeRanked<Skill_13>(kFreeze, kHitIce, 26, Sound::Skill5, FP::Single);
}
Skill_14* Skill_14::create() {
    return makeRanked<Skill_14>(kFreeze, kHitIce, 26, Sound::Skill5, FP::Cross);
}
Skill_15* Skill_15::create() {
    return makeRanked<Skill_15>(kFreeze, kHitIce, 26, Sound::Skill5, FP::Square);
}
Skill_16* Skill_16::create() {
    return makeRanked<Skill_16>(kPetrify, kHitCrate, 5, Sound::Skill6, FP::Single);
}
Skill_17* Skill_17::create() {
    return makeRanked<Skill_17>(kPetrify, kHitCrate, 5, Sound::Skill6, FP::Cross);
}
Skill_18* Skill_18::create() {
    return makeRanked<Skill_18>(kPetrify, kHitCrate, 5, Sound::Skill6, FP::Square);
}
Skill_19* Skill_19::create() {
    return makeRanked<Skill_19>(kChains, kHitChain, 14, Sound::Skill7, FP::Single);
}
Skill_20* Skill_20::create() {
    return makeRanked<Skill_20>(kChains, kHitChain, 14, Sound::Skill7, FP::Diagonals);
}
Skill_21* Skill_21::create() {
    return makeRanked<Skill_21>(kChains, kHitChain, 14, Sound::Skill7, FP::DoubleDiagonals);
}

// --- Curse ------------------------------------------------------------------------------------------

Skill_22* Skill_22::create() {
    return engine::createAutoreleased<Skill_22>();
}

void Skill_22::attack() {
    std::vector<int> cells;
    // Unlike the column skills, this one draws from the whole board, wherever the enemy stands.
    for (int cell = 0; cell < kPuzzleRows * kPuzzleColumns; ++cell)
        if (puzzle().isEligible(cell)) cells.push_back(cell);
    if (!cells.empty()) {
        const int cell = cells[static_cast<std::size_t>(random(0, static_cast<int>(cells.size()) - 1))];
        if (engine::Node* piece = puzzle().pieceNode(cell))
            if (engine::Node* mark = loopLayout("export/enemy/ZuZhouEffect.csb")) {
                mark->setPosition(36.f, 36.f);
                // As a child of the piece the mark moves and disappears with it. If there is no
                // piece node or no layout, only the mark is left out and the hit is still made.
                piece->addChild(mark, 2);
            }
        playSound(Sound::Skill8);
        puzzle().hitCell(cell, kHitCountdown, getRank());
    }
    finish();
}

// --- Factory ----------------------------------------------------------------------------------------

namespace {

Skill* makeUnranked(EnemySkill id) {
    switch (id) {
        case 1:
            return Skill_1::create();
        case 2:
            return Skill_2::create();
        case 3:
            return Skill_3::create();
        case 4:
            return Skill_4::create();
        case 5:
            return Skill_5::create();
        case 6:
            return Skill_6::create();
        case 7:
            return Skill_7::create();
        case 8:
            return Skill_8::create();
        case 9:
            return Skill_9::create();
        case 10:
            return Skill_10::create();
        case 11:
            return Skill_11::create();
        case 12:
            return Skill_12::create();
        default:
            return nullptr;
    }
}

// Takes a class number, not a skill id: three consecutive ids share one class and differ in rank.
Skill* makeRankedClass(int classNumber) {
    switch (classNumber) {
        case 13:
            return Skill_13::create();
        case 14:
            return Skill_14::create();
        case 15:
            return Skill_15::create();
        case 16:
            return Skill_16::create();
        case 17:
            return Skill_17::create();
        case 18:
            return Skill_18::create();
        case 19:
            return Skill_19::create();
        case 20:
            return Skill_20::create();
        case 21:
            return Skill_21::create();
        default:
            return nullptr;
    }
}

}  // namespace

// Returns null for an id outside 1..42, which includes 0. Creating a skill already locks the
// puzzle board when an enemy board is live, so create one only when the attack is about to start.
Skill* SkillFactory::createSkill(EnemySkill id) {
    Skill* skill = nullptr;
    if (id >= 1 && id <= 12) {
        skill = makeUnranked(id);
    } else if (id >= 13 && id <= 39) {
        // Ids 13..39 fall into nine groups of three. Id 20 gives 13 + 7 / 3 = class 15 with rank 7
        // % 3 + 1 = 2, and id 39 gives class 21 with rank 3.
        skill = makeRankedClass(13 + (id - 13) / 3);
        if (skill) skill->setRank((id - 13) % 3 + 1);
    } else if (id >= 40 && id <= 42) {
        skill = Skill_22::create();
        // Gives 6, 9 and 12 for ids 40, 41 and 42; the attack passes this number on as the value
        // of its countdown hit.
        skill->setRank((id - 39) * 3 + 3);
    }
    if (!skill) return nullptr;
    // Without a catalogue entry the skill is still returned and keeps the cooldown it was
    // constructed with.
    if (SysSkillInfo* info = Sys::getInstance()->getSkillInfoById(id)) skill->setCooldown(info->cd);
    return skill;
}
