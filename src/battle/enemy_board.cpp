/*
 * Runs the enemy side of a battle: it turns a level's wave codes into enemies, sends them into the
 * cells, watches for a beaten wave and swaps in the next one. loadData fills the waves and
 * counters, and debut copies one wave into liveEnemies, the list that the wave check, buffs,
 * sweeps and clean-up work from. A death raises deathPending, which leads through loop,
 * checkNextWave, canChangeWave and changeWave to advanceWave, so the flags nextWaveReady and
 * enemyTurnDone have to move in that order. Calls to the puzzle board and the scene go through two
 * links that are never null.
 */
#include "battle/enemy_board.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "battle/battle_art.h"
#include "battle/bullet.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "battle/enemy_wave.h"
#include "board/map_item.h"
#include "data/sys.h"
#include "data/sys_enemy_grid.h"
#include "data/sys_map.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/event_listener.h"
#include "engine/file_utils.h"
#include "engine/image_view.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/touch.h"

namespace {

EnemyBoard* s_instance = nullptr;

constexpr float kRescueDelay = 1.0f;  // seconds a wave change waits for a rescued captive
constexpr float kDebutSettle = 1.0f;  // seconds from the last entrance to the entrance events
constexpr float kPanelRaise = 200.f;  // panels stand this far above the window centre

// Both ids are captives. A living one does not keep a wave from being beaten, is rescued when the
// wave changes, and can take the shield booster.
bool isHostageId(int id) {
    return id == 6 || id == 7;
}

// Enemy kind of a wave code as the board uses it: 0 and 15 empty, 5 is 1, 6 is 7.
int normaliseKind(unsigned kind) {
    if (kind == 0 || kind == 15) return 0;
    if (kind == 5) return 1;
    if (kind == 6) return 7;
    return static_cast<int>(kind);
}

// Sizes 2 and 3 are the side of a square block of cells; any other value, 0 included, becomes a
// single cell.
EnemyST stOfSize(unsigned size) {
    if (size == 2) return ENEMY_ST_4;
    if (size == 3) return ENEMY_ST_9;
    return ENEMY_ST_1;
}

}  // namespace

// --- Creation and life ------------------------------------------------------------------------------

EnemyBoard* EnemyBoard::create(SysMap* map) {
    if (!map) {
        engine::log("enemy board: no level description");
        return nullptr;
    }
    // The board is built by initWithMap inside the lambda; a false result there means the creation
    // failed.
    return makeAutoreleased<EnemyBoard>([map](EnemyBoard* board) { return board->initWithMap(map); });
}

EnemyBoard* EnemyBoard::getInstance() {
    return s_instance;
}

// The links start on the idle objects, so the board can call them before setLinks without testing
// for null.
EnemyBoard::EnemyBoard() : _boardLink(&idleBoardUnderAttack()), _stageLink(&idleBattleStage()) {}

EnemyBoard::~EnemyBoard() {
    // Only the board that is still registered clears the pointer, so destroying an older board
    // does not unregister a newer one.
    if (s_instance == this) s_instance = nullptr;
    liveEnemies.clear();
    // These releases match the retain calls in loadData. An entry is still null if loadData did
    // not run.
    for (EnemyWave*& wave : waves) {
        if (wave) wave->release();
        wave = nullptr;
    }
    if (_sys) _sys->release();
}

// The order matters: createGrids adds its cells to _gridLayer, so createLayers has to come first.
// The board registers itself only after Layer::init has succeeded.
bool EnemyBoard::initWithMap(SysMap* map) {
    if (!Layer::init()) return false;
    setSys(map);
    createLayers();
    s_instance = this;
    createGrids();
    for (const auto& info : Sys::getInstance()->skillInfos) skillInfos.push_back(info);
    return true;
}

void EnemyBoard::setSys(SysMap* map) {
    // The new map is retained before the old one is released, so setting the same map again cannot
    // destroy it in between.
    if (map) map->retain();
    if (_sys) _sys->release();
    _sys = map;
}

void EnemyBoard::setLinks(BoardUnderAttack* board, BattleStage* stage) {
    _boardLink = board ? board : &idleBoardUnderAttack();
    _stageLink = stage ? stage : &idleBattleStage();
}

engine::Node* EnemyBoard::battleEffectLayer() const {
    engine::Node* layer = _stageLink->effectLayer();
    return layer ? layer : _effectLayer;
}

void EnemyBoard::createLayers() {
    _gridLayer = engine::Node::create();
    _itemLayer = engine::Node::create();
    _effectLayer = engine::Node::create();
    // The z-orders keep cells at the bottom, enemies above them and effects on top.
    addChild(_gridLayer, 1);
    addChild(_itemLayer, 2);
    addChild(_effectLayer, 3);
}

// The array keeps plain pointers. The cells live as children of _gridLayer, which is why the
// destructor releases nothing for them. The cell number is also the z-order, so lower rows draw
// over higher ones.
void EnemyBoard::createGrids() {
    for (int i = 0; i < EnemyGrid::kCellCount; ++i) {
        EnemyGrid* grid = EnemyGrid::create(this, i);
        grid->setPosition(EnemyGrid::cellCentre(i));
        _gridLayer->addChild(grid, i);
        enemyGrids[static_cast<std::size_t>(i)] = grid;
    }
}

EnemyGrid* EnemyBoard::getGrid(int pos) const {
    return pos >= 0 && pos < EnemyGrid::kCellCount ? enemyGrids[static_cast<std::size_t>(pos)] : nullptr;
}

EnemyWave* EnemyBoard::getWave(int index) const {
    return index >= 0 && index < kWaveCount ? waves[static_cast<std::size_t>(index)] : nullptr;
}

// --- Loading ----------------------------------------------------------------------------------------

void EnemyBoard::loadData() {
    if (!_sys) return;
    for (int w = 0; w < kWaveCount; ++w) {
        EnemyWave* wave = EnemyWave::create();
        wave->retain();
        waves[static_cast<std::size_t>(w)] = wave;
        bool counted = false;
        for (int i = 0; i < EnemyGrid::kCellCount; ++i) {
            bool holdsEnemy = false;
            EnemyItem* enemy = loadEnemy(w, i, holdsEnemy);
            // A cell without a usable record still gets an empty item. debut takes the slot number
            // as the cell number, so skipping a slot would shift the enemies after it.
            if (!enemy) enemy = ItemFactory::createEnemyItem(0, 0);
            wave->addEnemyItem(enemy);
            // Each wave adds at most 1 to nonEmptyWaveCount, however many enemies it holds.
            if (holdsEnemy && !counted) {
                counted = true;
                ++nonEmptyWaveCount;
            }
        }
    }
    // The starting values are copied only after all waves are counted; from here on the "left"
    // counters may fall while these stay put.
    normalInit = normalLeft;
    bossInit = bossLeft;
    cageInit = cageLeft;
    hostageInit = hostageTotal;
    granaryInit = granaryLeft;
    woodenInit = woodenLeft;
}

// A base of 100 at level 10 gives 100 + 100 * 50.1 / 55, so 191 hit points, and for a boss 100 +
// 100 * 63.1 / 50, so 226. At level 0 the base comes back unchanged.
int EnemyBoard::hitPointsFor(int base, int level, bool boss) {
    const double b = base;
    const double hp = boss ? b + b * std::pow(level, 1.8) / 50.0 : b + b * std::pow(level, 1.7) / 55.0;
    return static_cast<int>(hp);
}

// Expects a kind that has been through normaliseKind, so 5 arrives as 1 and 6 as 7. Other kinds
// without a case, such as 0, change no counter.
void EnemyBoard::countLoaded(int kind, int wave) {
    switch (kind) {
        case 1:
        case 2:
        case 3:
        case 4:
            ++normalLeft;
            break;
        case 12:
        case 13:
        case 14:
            // No enemy stands there, so it is not one to defeat: counted, no target could be met.
            engine::log("enemy board: wave %d holds enemy kind %d, which makes no enemy; it is not counted",
                        wave + 1, kind);
            break;
        case 7: {
            hasHostages = true;
            ++hostageTotal;
            int& left = hostagesLeft[static_cast<std::size_t>(wave)];
            // A wave starts at -1, meaning it never held a captive. The first captive lifts it to
            // 0 and then to 1, so a later 0 can only mean that the captives are gone;
            // isCaptiveLost depends on this difference.
            if (left < 0) left = 0;
            ++left;
            break;
        }
        case 8:
            ++cageLeft;
            break;
        case 9:
            ++granaryLeft;
            break;
        case 10:
            ++woodenLeft;
            break;
        case 11:
            ++bossLeft;
            break;
        default:
            break;
    }
}

// Builds the enemy for one cell from its wave code, or returns null when there is no record or the
// factory makes nothing. holdsEnemy and the counters are set before the enemy is created, so they
// follow the level data and not the result of the factory.
EnemyItem* EnemyBoard::loadEnemy(int wave, int slot, bool& holdsEnemy) {
    // The codes of all waves lie in one row, 24 to a wave: wave 2, slot 5 reads entry 2 * 24 + 5 =
    // 53.
    const unsigned code = static_cast<unsigned>(_sys->waveCodes[static_cast<std::size_t>(wave * 24 + slot)]);
    SysEnemyGrid* record = SysEnemyGrid::create(code);
    if (!record) return nullptr;
    const int kind = normaliseKind(record->kind);
    holdsEnemy = kind != 0;  // kinds 12..14 count though they make an empty cell
    countLoaded(kind, wave);
    int modelId = record->modId;
    // A boss without a model number falls back to model 1.
    if (kind == 11 && modelId == 0) modelId = 1;

    EnemyItem* enemy = ItemFactory::createEnemyItem(kind, modelId);
    if (!enemy) return nullptr;
    listenToTouches(enemy);
    enemy->setEnemyST(stOfSize(record->size));
    enemy->setSkill(static_cast<EnemySkill>(record->skillId));
    // An unknown skill is logged but stays set on the enemy; only its cooldown time is not filled
    // in.
    if (record->skillId != 0) {
        if (SysSkillInfo* info = Sys::getInstance()->getSkillInfoById(static_cast<int>(record->skillId)))
            enemy->setSkillCDTime(info->cd);
        else
            engine::log("enemy board: wave %d cell %d names skill %u, which the skill catalogue lacks",
                        wave + 1, slot, record->skillId);
    }
    enemy->bossNameId = record->nameId;
    if (kind == 11 && record->bossId > 0) enemy->armourClass = record->armor;

    const int id = enemy->getEnemyId();
    // Empty items have id 0 and get no hit points, picture fitting or countdown. A boss takes its
    // base from the level record, other enemies from the catalogue; an enemy the catalogue lacks
    // ends up with 0 hit points.
    if (id > 0) {
        const int level = static_cast<int>(record->level);
        if (id == 11) {
            enemy->setHP(hitPointsFor(record->baseHp, level, true));
        } else {
            SysEnemyItem* info = Sys::getInstance()->getEnemyItem(id);
            enemy->setHP(hitPointsFor(info ? info->baseBlood : 0, level, false));
        }
        enemy->fitPictureToCells();
        enemy->showSkillCountdown();
    }
    return enemy;
}

// Each enemy gets its own listener, but all of them call the board's handlers, which find the
// touched enemy through the event's current target. Touches are not swallowed, so a miss on one
// enemy can still reach others.
void EnemyBoard::listenToTouches(EnemyItem* enemy) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  enemy);
}

// --- Entrance ---------------------------------------------------------------------------------------

void EnemyBoard::debut(int waveIndex) {
    EnemyWave* wave = getWave(waveIndex);
    if (!wave) return;
    std::vector<EnemyItem*> rest, bosses, passive;
    for (int slot = 0; slot < wave->getSlotCount(); ++slot) {
        EnemyItem* enemy = wave->getEnemyItem(slot);
        if (!enemy || enemy->getEnemyId() == 0) continue;
        if (enemy->isBoss) enemy->setBossName();
        // Enemies join the list before they enter, so the wave check already knows about those
        // that are still waiting for their turn to fall.
        liveEnemies.emplace_back(enemy);
        enemy->cellIndex = slot;
        (enemy->passive ? passive : enemy->isBoss ? bosses : rest).push_back(enemy);
    }
    auto enter = [this](EnemyItem* enemy, int k) {
        EnemyGrid* grid = getGrid(enemy->cellIndex);
        // The reference travels with the delayed call, so the enemy stays in memory until its
        // entrance runs.
        engine::RefPtr<EnemyItem> keep(enemy);
        grid->runAction(
            engine::Sequence::create(engine::DelayTime::create(k * kDebutStep),
                                     engine::CallFunc::create([grid, keep]() { grid->addItem(keep); })));
    };
    int k = 1;
    for (EnemyItem* enemy : rest) enter(enemy, k++);
    for (EnemyItem* enemy : bosses) enter(enemy, k++);
    for (EnemyItem* enemy : passive) enter(enemy, k);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(k * kDebutStep + kDebutSettle),
        engine::CallFunc::create([this, waveIndex]() {
            debutFinished = true;
            // The first event carries the wave index counted from 0, the second the wave number
            // counted from 1.
            GameCustomEvent::getInstance()->dispatch("MapBoardAllActionFinished", waveIndex);
            GameCustomEvent::getInstance()->dispatch("EnemyDebut", waveIndex + 1);
        })));
}

// --- Wave check and change --------------------------------------------------------------------------

void EnemyBoard::loop(float /*dt*/) {
    // The wave is checked only after a death has been flagged, and the flag waits while an
    // operation lock is held.
    if (deathPending && !isOpLocked()) checkNextWave();
}

// An empty list counts as beaten. Captives and enemies marked skipsWaveCheck may still be alive;
// any other living enemy keeps the wave going.
bool EnemyBoard::isWaveBeaten() const {
    for (const auto& enemy : liveEnemies) {
        if (!enemy->getAlive()) continue;
        if (isHostageId(enemy->getEnemyId()) || enemy->skipsWaveCheck) continue;
        return false;
    }
    return true;
}

// Clears deathPending even if the wave still stands, so the next check waits for the next flagged
// death. In the last wave getWave(3) returns null, and nextWaveReady stays false.
void EnemyBoard::checkNextWave() {
    if (isWaveBeaten()) {
        EnemyWave* next = getWave(currentWave + 1);
        if (next && next->hasEnemies()) nextWaveReady = true;
    }
    deathPending = false;
}

// The lock asked about here is the puzzle board's own, not opLockCount of this board.
bool EnemyBoard::canChangeWave() {
    // A decided level keeps its wave: the walk-on would still hold the board at the result window.
    return nextWaveReady && _boardLink->isLevelOpen() && _boardLink->isWaveReady() &&
           !_boardLink->isOpLocked() && _boardLink->couldGotoNextWave();
}

// Each cell is freed only if it still holds this enemy, so a cell that has passed to another one
// keeps its item. Unused entries of coveredCells are -1, for which getGrid returns null.
void EnemyBoard::freeCells(EnemyItem* enemy) {
    if (EnemyGrid* anchor = enemy->getEnemyGrid())
        if (anchor->getEnemyItem() == enemy) anchor->free();
    // Every cell of a large captive, not only its anchor: the next wave needs them all.
    for (int cell : enemy->coveredCells)
        if (EnemyGrid* grid = getGrid(cell))
            if (grid->getEnemyItem() == enemy) grid->free();
}

// Asks for the level result first, because a decided level must not start a walk-on. After that it
// marks the wave as not ready, which keeps canChangeWave false until advanceWave sets the mark
// again.
WaveChange EnemyBoard::changeWave() {
    if (_boardLink->checkMapTarget()) return WaveChange::LevelDecided;
    _boardLink->setWaveReady(false);
    float delay = 0.f;
    // The loop runs over a copy that holds references: enemies stay valid after they leave their
    // parent, and changes to liveEnemies during the loop do no harm.
    const std::vector<engine::RefPtr<EnemyItem>> enemies = liveEnemies;
    for (const auto& enemy : enemies) {
        const bool hostage = isHostageId(enemy->getEnemyId());
        if (hostage || !enemy->getAlive()) {
            if (hostage && enemy->getAlive()) {
                if (EnemyGrid* anchor = enemy->getEnemyGrid()) {
                    playEnemyBeRescued(anchor->convertToWorldSpace(engine::Point()));
                    // The delay is set, not added up: one rescued captive or five, the walk-on
                    // waits 1 second. Without a rescue it waits 0.
                    delay = kRescueDelay;
                }
            }
            freeCells(enemy);
            enemy->removeFromParent();
        } else if (enemy->skipsWaveCheck) {
            // A living enemy that the wave check skipped removes itself through its own clear,
            // unlike captives and the dead, which are taken off here.
            enemy->clear(0);
        }
    }
    liveEnemies.clear();
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this]() { _boardLink->walkOn(); })));
    return WaveChange::Started;
}

// The index has to rise before debut, since the turn and the captive check read currentWave.
// Dropping nextWaveReady prevents a second change, and setting enemyTurnDone keeps the new wave
// from striking until armEnemyTurn is called.
void EnemyBoard::advanceWave() {
    ++currentWave;
    debut(currentWave);
    _boardLink->setWaveReady(true);
    nextWaveReady = false;
    enemyTurnDone = true;
}

// --- Enemies' turn ----------------------------------------------------------------------------------

void EnemyBoard::checkEnemyAttack() {
    if (enemyTurnDone) return;
    enemyTurnDone = true;
    EnemyWave* wave = getWave(currentWave);
    if (!wave) return;
    float delay = 0.f;
    for (int slot = 0; slot < wave->getSlotCount(); ++slot) {
        EnemyItem* enemy = wave->getEnemyItem(slot);
        if (!enemy || !enemy->getAlive() || enemy->getSkill() == 0) continue;
        enemy->checkAttackTip();
        if (!enemy->checkAttack()) continue;
        // Only enemies that really attack move the delay on: the first gets 0 s, the second 0.5 s,
        // the third 1 s.
        enemy->attackDelay = delay;
        delay += kAttackStagger;
        enemy->attacking();
    }
}

void EnemyBoard::attackEnded() {
    // The count stops at 0, so one call too many does not upset later turns, though it still makes
    // the puzzle board look for its next move.
    attacksInFlight = std::max(0, attacksInFlight - 1);
    if (attacksInFlight == 0) _boardLink->checkNextMove();
}

void EnemyBoard::updateBuffs() {
    const std::vector<engine::RefPtr<EnemyItem>> enemies = liveEnemies;
    for (const auto& enemy : enemies) enemy->updateBuffs();
}

// Captives are hit as well, since only getAlive is tested. The test is made just before each hit,
// so an enemy that fell earlier in the same sweep is left out.
void EnemyBoard::damageAllEnemies(int hitPoints) {
    const std::vector<engine::RefPtr<EnemyItem>> enemies = liveEnemies;
    for (const auto& enemy : enemies)
        if (enemy->getAlive()) enemy->subHp(hitPoints, 1);
}

void EnemyBoard::unsetOpLock(float /*dt*/) {
    // Locks add up: two calls of setOpLock need two of unsetOpLock. A count below 0 would read as
    // locked, because isOpLocked tests for anything other than 0.
    if (opLockCount > 0) --opLockCount;
}

// --- Touches and panels -----------------------------------------------------------------------------

bool EnemyBoard::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    auto* enemy = dynamic_cast<EnemyItem*>(event ? event->getCurrentTarget() : nullptr);
    if (!enemy || !touch) return false;
    // The touch is converted to the board's space and compared with the enemy's position in
    // _itemLayer. The two agree because that layer is never moved from the board's origin.
    const engine::Point p = convertTouchToNodeSpace(touch);
    const engine::Point at = enemy->getPosition();
    // The half side follows the root of the size value: 1 gives 36 points, 4 gives 72 and 9 gives
    // 108.
    const float half = 36.f * std::sqrt(static_cast<float>(enemy->getEnemyST()));
    const float minX = std::trunc(at.x - half), maxX = std::trunc(at.x + half);
    const float minY = std::trunc(at.y - half), maxY = std::trunc(at.y + half);
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) return false;
    // With booster status 2, a tap on a captive spends the booster: the shield goes on, the status
    // returns to 0 and the stage is told. No panel opens for that tap.
    if (_boardLink->getPropsStatus() == 2 && isHostageId(enemy->getEnemyId())) {
        doPropsShieldEffect(enemy);
        _boardLink->setPropsStatus(0);
        _stageLink->afterUseProps();
        return false;
    }
    if (enemy->isBoss)
        loadBossInfoPanel(enemy);
    else
        loadEnemyInfoPanel(enemy->getEnemyId());
    return true;
}

// The window position is converted to the effect layer's space, so the panel stays centred
// wherever that layer stands. The panel's listener does not test where the touch lands: a tap
// anywhere closes it, and swallowing keeps that tap from the enemies below.
void EnemyBoard::addPanel(engine::Node* panel) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    panel->setPosition(
        toNodeSpace(_effectLayer, engine::Point(win.width / 2.f, win.height / 2.f + kPanelRaise)));
    _effectLayer->addChild(panel);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [panel](engine::Touch*, engine::Event*) {
        // Kept to the end of the frame: the dispatcher is still inside this call-back.
        panel->retain();
        panel->autorelease();
        panel->removeFromParent();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  panel);
}

void EnemyBoard::loadEnemyInfoPanel(int enemyId) {
    engine::Node* panel = createLayout("pellmoorUI/enemyInfo.csb");
    if (!panel) return;
    // The layout holds a node for each of ten enemies, and all but the wanted one are removed. An
    // id outside 1 to 10 leaves none of them.
    for (int n = 1; n <= 10; ++n) {
        engine::Node* node = panel->seekByName("enemynode_" + std::to_string(n));
        if (!node) continue;
        if (n == enemyId)
            node->setVisible(true);
        else
            node->removeFromParent();
    }
    addPanel(panel);
}

void EnemyBoard::loadBossInfoPanel(EnemyItem* enemy) {
    engine::Node* panel = enemy ? createLayout("pellmoorUI/bossInfo.csb") : nullptr;
    if (!panel) return;
    // Skill numbers start at 1 and list positions at 0, so skill 3 reads entry 2. This needs the
    // catalogue to list its skills in the order of their numbers. Skill 0 gives -1, and the layout
    // keeps the texts it came with.
    const int index = enemy->getSkill() - 1;
    if (index >= 0 && index < static_cast<int>(skillInfos.size())) {
        const SysSkillInfo* skill = skillInfos[static_cast<std::size_t>(index)];
        if (auto* name = dynamic_cast<engine::Text*>(panel->seekByName("skillname")))
            name->setString(skill->name);
        if (auto* info = dynamic_cast<engine::Text*>(panel->seekByName("skillinfo")))
            info->setString(skill->info);
        if (auto* pic = dynamic_cast<engine::ImageView*>(panel->seekByName("skillpic")))
            pic->loadTexture("enemyInfo/skill_" + std::to_string(skill->skillpic_id) + ".png");
    }
    if (auto* name = dynamic_cast<engine::ImageView*>(panel->seekByName("bossname")))
        name->loadTexture("enemyInfo/bossname_" + std::to_string(enemy->bossNameId) + ".png");
    if (auto* pic = dynamic_cast<engine::ImageView*>(panel->seekByName("bosspic")))
        pic->loadTexture("enemyInfo/boss_" + std::to_string(enemy->bossModelId) + ".png");
    addPanel(panel);
}

void EnemyBoard::doPropsShieldEffect(EnemyItem* enemy) {
    if (enemy) enemy->setBuff(_EnemyBuff{"shield", 2});
}

// --- Captives ---------------------------------------------------------------------------------------

void EnemyBoard::playEnemyBeRescued(engine::Point worldPos) {
    _boardLink->playEnemyBeRescued(worldPos);
}

// Works like the clean-up in changeWave, but hands the rescue points to the caller instead of
// playing the rescues. Other living enemies stay in their cells, yet they too leave liveEnemies,
// so buffs and sweeps no longer reach them.
std::vector<engine::Point> EnemyBoard::takeCaptivesOff() {
    std::vector<engine::Point> rescued;
    const std::vector<engine::RefPtr<EnemyItem>> enemies = liveEnemies;
    for (const auto& enemy : enemies) {
        const bool hostage = isHostageId(enemy->getEnemyId());
        if (!hostage && enemy->getAlive()) continue;
        if (hostage && enemy->getAlive())
            if (EnemyGrid* anchor = enemy->getEnemyGrid())
                rescued.push_back(anchor->convertToWorldSpace(engine::Point()));
        freeCells(enemy);
        enemy->removeFromParent();
    }
    liveEnemies.clear();
    return rescued;
}

// --- Targets ----------------------------------------------------------------------------------------

void EnemyBoard::releaseEnemyBoardLocks() {
    opLockCount = 0;
    enemyTurnPending = false;
}

void EnemyBoard::endTurnOnceAttacksLanded() {
    if (attacksInFlight == 0 && !isOpLocked()) enemyTurnPending = false;
}

// --- Projectiles ---------------------------------------------------------------------------------

void EnemyBoard::fire(const BoardShot& shot) {
    if (shot.colour < 1 || shot.colour > 5) {
        engine::log("fire: colour %d is not a piece colour", shot.colour);
        return;
    }
    engine::Node* layer = battleEffectLayer();
    // Brings any cell number, even a negative one, into columns 0 to 7: 19 gives 3, and -3 gives
    // -3 + 8 = 5.
    const int column = ((shot.cell % 8) + 8) % 8;
    switch (shot.kind) {
        case ShotKind::Straight:
        case ShotKind::Piercing: {
            const bool piercing = shot.kind == ShotKind::Piercing;
            Bullet* bullet = Bullet::createBullet(shot.colour, piercing ? 4 : 1, shot.cell, shot.attack);
            // shot.start is a world point and has to be converted, because the layer may belong to
            // the scene and not to this board.
            bullet->setPosition(layer->convertToNodeSpace(shot.start));
            layer->addChild(bullet);
            bullet->goAndAttack();
            break;
        }
        case ShotKind::Row: {
            BulletLine* line = BulletLine::create();
            line->setLines(shot.repeats);
            line->setAtk(shot.attack);
            line->setItemId(shot.colour);
            line->setPosition(layer->convertToNodeSpace(shot.start));
            layer->addChild(line);
            line->playAnim();
            break;
        }
        case ShotKind::Range: {
            BulletRange* range = BulletRange::create();
            range->setHits(shot.repeats);
            range->setItemId(shot.colour);
            // Aims at the middle row of the shot's column: column 3 becomes cell 3 + 8 = 11.
            range->setPos(column + EnemyGrid::kColumns);
            range->setAtk(shot.attack);
            range->attack();
            break;
        }
        case ShotKind::BigRange: {
            BulletBigRange* blast = BulletBigRange::create();
            blast->setHits(shot.repeats);
            blast->setAtk(shot.attack);
            blast->attackLeft(shot.cell);
            break;
        }
    }
}

// Kind 3 has no counter here and gives 0, although enemiesAtStartForTarget does answer for it.
int EnemyBoard::enemiesLeftForTarget(int targetKind) const {
    switch (targetKind) {
        case 1:
            return normalLeft;
        case 2:
            return bossLeft;
        case 4:
            return cageLeft;
        case 7:
            return woodenLeft;
        case 9:
            return granaryLeft;
        default:
            return 0;
    }
}

int EnemyBoard::enemiesAtStartForTarget(int targetKind) const {
    switch (targetKind) {
        case 1:
            return normalInit;
        case 2:
            return bossInit;
        case 3:
            return hostageInit;
        case 4:
            return cageInit;
        case 7:
            return woodenInit;
        case 9:
            return granaryInit;
        default:
            return 0;
    }
}

bool EnemyBoard::isCaptiveLost() const {
    // The clamp keeps the index inside the array. Only an exact 0 counts as lost; a wave that
    // never had captives stands at -1.
    const int wave = std::clamp(currentWave, 0, kWaveCount - 1);
    return hasHostages && hostagesLeft[static_cast<std::size_t>(wave)] == 0;
}

// Reads the file anew on each call and returns every name whose map and scene match, in file
// order. A missing or malformed file gives an empty list.
engine::ValueVector EnemyBoard::getBossName() {
    engine::ValueVector names;
    const char* path = "data/bossname.json";
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(path);
    if (text.empty()) return names;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        engine::log("%s: not an array of boss names", path);
        return names;
    }
    const int mapId = Global::getCheckIdInChapter(Global::currMapId);
    const int sceneId = Global::getCurrChapter();
    for (const auto& entry : doc.GetArray()) {
        if (!entry.IsObject()) continue;
        auto map = entry.FindMember("mapId"), scene = entry.FindMember("sceneId"),
             name = entry.FindMember("name");
        if (map == entry.MemberEnd() || scene == entry.MemberEnd() || name == entry.MemberEnd()) continue;
        // The types are checked first because rapidjson's GetInt and GetString require a value of
        // the matching type. A bad entry is skipped and the rest are still read.
        if (!map->value.IsInt() || !scene->value.IsInt() || !name->value.IsString()) continue;
        if (map->value.GetInt() == mapId && scene->value.GetInt() == sceneId)
            names.emplace_back(name->value.GetString());
    }
    return names;
}
