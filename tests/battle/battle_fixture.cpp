/*
 * Puts an enemy board into a running scene, linked to a fake puzzle board and a fake battle scene
 * that record the calls made on them. SetUp creates the fakes first, because makeBoard hands them
 * over as links before the board loads its level; makeBoardInPlay goes on to run frames until the
 * first wave has landed. Sounds come from the sandbox's audio log, which takeSounds empties, so
 * each check covers only what came after the last call.
 */
#include "battle_fixture.h"

#include <cmath>

#include "foundation/sound_mgr.h"
#include "battle/enemy_grid.h"
#include "board/random.h"
#include "data/sys_map.h"
#include "data/formats/level_binary.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "support/director_helpers.h"

namespace battletest {

// --- FakeBoard --------------------------------------------------------------------------------------

FakeBoard::FakeBoard(engine::Node* scene) {
    layer = engine::Node::create();
    // Order 5 puts this layer above the enemy board, added at 2, and below the stage's layer,
    // added at 10.
    scene->addChild(layer, 5);
    for (int i = 0; i < 64; ++i) putPiece(i);
}

void FakeBoard::clearCells() {
    for (Cell& cell : cells) {
        cell.occupied = false;
        cell.eligible = false;
        // The cell's RefPtr keeps the node alive while it leaves its parent. Clearing the pointer
        // afterwards lets putPiece create a new node.
        if (cell.piece) cell.piece->removeFromParent();
        cell.piece = nullptr;
    }
}

void FakeBoard::putPiece(int cell) {
    Cell& c = cells[static_cast<std::size_t>(cell)];
    c.occupied = true;
    c.eligible = true;
    // A cell that still has its node only gets its flags back, so calling this twice adds no
    // second node.
    if (!c.piece) {
        c.piece = engine::Node::create();
        c.piece->setPosition(cellWorldPosition(cell));
        layer->addChild(c.piece);
    }
}

void FakeBoard::playSkillEffect(int kind, std::function<void()> then) {
    skillBanners.emplace_back(kind, engine::Director::getInstance()->getTotalFrames());
    // Runs the follow-up at once, with no banner to wait for, so it falls in the same frame as the
    // one recorded.
    if (then) then();
}

// The puzzle board under the enemy board: 72-point cells, row 0 at the top, just below row 2
// of the enemies.
engine::Point FakeBoard::cellWorldPosition(int cell) const {
    // Cell 10 is row 1, column 2, which gives x = 68 + 144 = 212 and y = 820 - 72 = 748.
    const int row = cell / 8, column = cell % 8;
    return engine::Point(68.f + column * 72.f, 820.f - row * 72.f);
}

void FakeBoard::hitCell(int cell, int type, int value) {
    // Only records the hit; the cell keeps its piece and flags.
    hits.push_back({cell, type, value, engine::Director::getInstance()->getTotalFrames()});
}

// --- FakeStage --------------------------------------------------------------------------------------

FakeStage::FakeStage(engine::Node* scene) : root(scene) {
    layer = engine::Node::create();
    scene->addChild(layer, 10);
}

// --- BattleTest -------------------------------------------------------------------------------------

void BattleTest::SetUp() {
    EngineTest::SetUp();
    engine::FileUtils::getInstance().setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
    seedRandom(7);
    _puzzle = std::make_unique<FakeBoard>(scene());
    _stage = std::make_unique<FakeStage>(scene());
    puzzle = _puzzle.get();
    stage = _stage.get();
    // Drops sounds logged during setup.
    takeSounds();
}

void BattleTest::TearDown() {
    // The fakes are destroyed only after TearDown, but a board may still be live now. Cutting its
    // links keeps it from calling them while the scene is torn down.
    if (EnemyBoard* live = EnemyBoard::getInstance()) live->setLinks(nullptr, nullptr);
    EngineTest::TearDown();
    engine::FileUtils::getInstance().setDefaultResourceRootPath("");
}

SysMap* BattleTest::makeLevel(const std::vector<EnemySpec>& enemies) {
    auto* map = new SysMap();
    map->levelId = 1;
    for (const EnemySpec& e : enemies) {
        datafile::WaveFields fields;
        fields.kind = e.kind;
        fields.skillId = e.skill;
        fields.size = e.size;
        fields.bossId = e.boss;
        fields.level = e.level;
        // Each wave takes 24 entries, so wave 1, cell 5 is entry 29. A later spec for the same
        // wave and cell replaces the earlier one.
        map->waveCodes[static_cast<std::size_t>(e.wave * 24 + e.cell)] =
            static_cast<int>(datafile::encodeWave(fields));
    }
    map->autorelease();
    return map;
}

EnemyBoard* BattleTest::makeBoard(const std::vector<EnemySpec>& enemies) {
    board = EnemyBoard::create(makeLevel(enemies));
    board->setLinks(puzzle, stage);
    board->loadData();
    scene()->addChild(board, 2);
    return board;
}

EnemyBoard* BattleTest::makeBoardInPlay(const std::vector<EnemySpec>& enemies) {
    makeBoard(enemies);
    board->debut(0);
    // EXPECT and not ASSERT, since this function returns a value; after 10 seconds without an end
    // to the debut the test fails but still gets its board.
    EXPECT_TRUE(testsupport::runUntil([this]() { return board->state().debutFinished; }, 10.0));
    testsupport::advanceSeconds(0.5);  // the last landings settle
    takeSounds();
    return board;
}

EnemyItem* BattleTest::enemyAt(int cell) const {
    EnemyGrid* grid = board ? board->getGrid(cell) : nullptr;
    return grid && grid->getHasItem() ? grid->getEnemyItem() : nullptr;
}

uint64_t BattleTest::frame() const {
    return engine::Director::getInstance()->getTotalFrames();
}

uint64_t BattleTest::framesOf(double seconds) {
    // At 60 frames a second, 0.5 s is 30 frames. Rounding keeps a product just below a whole
    // number from losing a frame.
    return static_cast<uint64_t>(std::llround(seconds * 60.0));
}

std::vector<std::string> BattleTest::takeSounds() {
    engine::HeadlessAudio& audio = sandbox.audio();
    std::vector<std::string> files = audio.playedFiles();
    audio.clearRecords();
    return files;
}

int BattleTest::countSound(int type) {
    const std::vector<std::string> wanted = SoundMgr::filesOf(type);
    int count = 0;
    for (const std::string& file : sandbox.audio().playedFiles())
        for (const std::string& w : wanted)
            if (file == w) ++count;
    // A sound with two files logs two per play, so one play gives 2 / 2 = 1. A number without
    // files returns 0 before the division.
    return wanted.empty() ? 0 : count / static_cast<int>(wanted.size());
}

}  // namespace battletest
