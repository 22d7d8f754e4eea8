/*
 * Turns a text picture and level settings into a level map, builds a board from it in the running
 * scene, plays on it with simulated touches and writes its state back as text. A test calls layOut
 * first, because the other board helpers go through the pointer it sets. It then taps or drags,
 * waits with settle and compares picture() with rows(). The texts layOut reads and rowOf writes
 * share one token style, so a change to one needs the other looked at.
 */
#include "support/board_fixture.h"

#include <sstream>

#include <gtest/gtest.h>

#include "app/game_application.h"
#include "foundation/sound_mgr.h"
#include "board/grid_fence.h"
#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "data/sys.h"
#include "data/sys_map.h"
#include "engine/audio.h"
#include "engine/file_utils.h"
#include "support/director_helpers.h"

namespace testsupport {

namespace {

// Packs a cell from the low bit up: block kind 2 bits, chain 2, fog 3, ice 2, layers 3, piece id
// 4, power 4. Piece 3 with power 1 and ice 2 gives 2<<7 + 3<<12 + 1<<16 = 256 + 12288 + 65536 =
// 78080. Values too wide for their field are cut by the masks.
unsigned cellCode(const PictureCell& c) {
    unsigned code = static_cast<unsigned>(c.blockKind & 3);
    code |= static_cast<unsigned>(c.chain & 3) << 2;
    code |= static_cast<unsigned>(c.fog & 7) << 4;
    code |= static_cast<unsigned>(c.ice & 3) << 7;
    // Piece 11 is stored by its layer count alone and its id bits stay 0, so a missing count
    // becomes 1 to keep the cell from reading as a random piece. Counts must stay within 1 to 7 to
    // fit the field.
    if (c.itemId == 11) {
        code |= static_cast<unsigned>((c.count > 0 ? c.count : 1) & 7) << 9;
    } else {
        code |= static_cast<unsigned>(c.itemId & 15) << 12;
    }
    code |= static_cast<unsigned>(c.buff & 15) << 16;
    return code;
}

}  // namespace

engine::RefPtr<SysMap> makeLevel(const BoardPicture& picture, const BoardLevel& settings) {
    engine::RefPtr<SysMap> map(new SysMap());
    map->release();  // the RefPtr holds the only reference
    map->levelId = settings.levelId;
    map->targetKinds = settings.targetKinds;
    map->targetValues = settings.targetValues;
    map->targetValuesCopy = settings.targetValues;
    map->realItemIds = {1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < 3; ++i) {
        const int value = settings.targetValues[i];
        // A value above 10000 holds a piece and an amount: 30025 asks for 25 of the piece
        // getRealItemId(3) returns. Smaller values, 10000 included, leave the item fields as
        // SysMap made them.
        if (value > 10000) {
            map->targetItemIds[i] = map->getRealItemId(value / 10000);
            map->targetItemCounts[i] = value % 10000;
        }
        // A setting of 2150 splits into buff 2 with a chance of 150 per mille.
        map->buffWeights[i] = settings.buffWeights[i];
        map->buffIds[i] = settings.buffWeights[i] / 1000;
        map->buffWeightsPerMille[i] = settings.buffWeights[i] % 1000;
    }
    map->limitKind = settings.limitKind;
    map->limitValue = settings.limitValue;
    map->itemWeights = settings.weights;
    map->starScores = settings.starScores;
    for (std::size_t pos = 0; pos < 64; ++pos)
        map->cellCodes[pos] = static_cast<int>(cellCode(picture.cells[pos]));
    for (const PictureFence& fence : picture.fences) {
        auto& codes = fence.top ? map->topFenceCodes : map->leftFenceCodes;
        codes[static_cast<std::size_t>(fence.pos)] = fence.cnt & 7;
    }
    return map;
}

std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        // Reading by token drops extra spacing, so a test can align its columns and still match
        // picture() exactly, final newline included.
        std::istringstream in(line);
        std::string token, row;
        while (in >> token) row += (row.empty() ? "" : " ") + token;
        out += row + "\n";
    }
    return out;
}

void useShippedArtAndCatalogue() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
    for (const std::string& path : GameApplication::searchPaths()) files.addSearchPath(path);
    // Dropped and made again only after the search paths are in place, so the catalogue is loaded
    // through them and not kept from an earlier instance.
    Sys::destroyInstance();
    Sys::getInstance();
}

void BoardTest::SetUp() {
    engine::FileUtils::getInstance().resetForTests();
    EngineTest::SetUp();
    // The attacks a power works out are then real numbers.
    useShippedArtAndCatalogue();
    // A fixed seed gives each test the same random sequence, whichever tests ran before it.
    seedRandom(20240601);
    scene()->addChild(host.scene, 5);
    host.scene->addChild(host.effects, 10);
    host.scene->addChild(host.enemyEffects, 2);
}

void BoardTest::TearDown() {
    // The pointer does not own the board, so it is cleared before the base class takes the scene
    // down.
    board = nullptr;
    EngineTest::TearDown();
    Sys::destroyInstance();
    engine::FileUtils::getInstance().resetForTests();
}

// A picture that cannot be read is reported without stopping the test, so the board is still built
// from whatever was parsed. Passing start as false leaves the board filled with its loop not
// started, for tests that change cells first.
Board* BoardTest::layOut(const std::string& text, const BoardLevel& settings, bool start) {
    const BoardPicture parsed = parseBoardPicture(text);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    level = makeLevel(parsed, settings);
    board = Board::create(level);
    board->setHost(&host);
    scene()->addChild(board, 1);
    board->debut();
    for (int pos = 0; pos < 64; ++pos) {
        const PictureCell& c = parsed.cells[static_cast<std::size_t>(pos)];
        // The cell code has no room for the hits of piece 8, so they are set on the piece itself,
        // which exists only once debut has filled the board. A count of 0 keeps the piece's own
        // default.
        if (c.itemId == 8 && c.count > 0)
            if (auto* crate = dynamic_cast<MapItem_8*>(piece(pos))) crate->setCnt(c.count);
    }
    if (start) board->start();
    return board;
}

MapGrid* BoardTest::cell(int pos) const {
    return board->getGridByPos(pos);
}

MapItem* BoardTest::piece(int pos) const {
    MapGrid* g = cell(pos);
    return g ? g->getItem() : nullptr;
}

engine::Point BoardTest::cellPoint(int pos) const {
    return board->convertToWorldSpace(Board::cellPosition(pos));
}

std::string BoardTest::rowOf(int row) const {
    std::string out;
    for (int column = 0; column < 8; ++column) {
        const MapGrid* g = cell(row * 8 + column);
        std::string token;
        // The block kind is tested first, so a closed cell shows its sign and not a piece id,
        // while covers are still added after it. An open cell with piece 3, power 1 and ice 2
        // reads "3ri2".
        if (g->blockKind == 1) {
            token = "#";
        } else if (g->blockKind == 2) {
            token = "~";
        } else if (g->blockKind == 3) {
            token = "=";
        } else if (const MapItem* p = g->getItem()) {
            token = std::to_string(p->getItemId()) + buffLetter(p->getBuff());
            if (p->activated) token += "!";
        } else {
            token = g->occupied ? "+" : ".";
        }
        if (g->ice > 0) token += "i" + std::to_string(g->ice);
        if (g->chain > 0) token += "h" + std::to_string(g->chain);
        if (g->fog > 0) token += "f" + std::to_string(g->fog);
        // The count is written even when the layout text left it out, so an expected row needs
        // "8*N" and not a bare "8".
        if (const auto* crate = dynamic_cast<const MapItem_8*>(g->getItem()))
            token += "*" + std::to_string(crate->getCnt());
        if (const auto* crate = dynamic_cast<const MapItem_11*>(g->getItem()))
            token += "*" + std::to_string(crate->getCnt());
        out += (column ? " " : "") + token;
    }
    return out;
}

std::string BoardTest::picture() const {
    std::string out;
    for (int row = 0; row < 8; ++row) out += rowOf(row) + "\n";
    return out;
}

void BoardTest::tapCell(int pos) {
    tap(cellPoint(pos));
}

void BoardTest::dragCell(int pos, MoveDirection dir) {
    const engine::Point from = cellPoint(pos);
    engine::Vec2 step;
    switch (dir) {
        case MOVE_UP:
            step = engine::Vec2(0.f, 50.f);
            break;
        case MOVE_DOWN:
            step = engine::Vec2(0.f, -50.f);
            break;
        case MOVE_LEFT:
            step = engine::Vec2(-50.f, 0.f);
            break;
        case MOVE_RIGHT:
            step = engine::Vec2(50.f, 0.f);
            break;
        default:
            // Any other direction drags diagonally by equal amounts, so neither axis leads.
            step = engine::Vec2(50.f, 50.f);
            break;
    }
    // Three moves cover the 50 points in steps of about 16.7, a frame apart.
    drag(from, from + step, 3);
}

bool BoardTest::isStill() const {
    return board->state().opLockCount == 0 && !board->isLoopLocked() && !board->anyCellReserved() &&
           board->state().idleTicks >= 2 && !board->state().shuffling;
}

// A single still check may fall between two steps of play, so ten in a row are required and one
// failure starts the count again. runUntil checks before each frame, so even a board at rest uses
// nine frames, and a limit that rounds to fewer returns false.
bool BoardTest::settle(double limitSeconds) {
    // Still for three loop ticks in a row: a tick that had work to do would have broken it.
    int stillFrames = 0;
    return runUntil(
        [this, &stillFrames]() {
            stillFrames = isStill() ? stillFrames + 1 : 0;
            return stillFrames > 9;
        },
        limitSeconds);
}

int BoardTest::soundsPlayed(int type) const {
    const std::vector<std::string> files = SoundMgr::filesOf(type);
    // Without this, front() below would be called on an empty vector.
    if (files.empty()) return 0;
    int n = 0;
    for (const std::string& file : engine::AudioEngine::headless()->playedFiles())
        if (file == files.front()) ++n;
    return n;
}

void BoardTest::clearSounds() {
    engine::AudioEngine::headless()->clearRecords();
}

}  // namespace testsupport
