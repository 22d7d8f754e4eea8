// Combination banners, the colour blast, colour combinations and the colour + colour sweep.
#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/sound_mgr.h"
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "board/random.h"
#include "board/shake.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/layer.h"

namespace {

void playSound(Sound sound) {
    SoundMgr::getInstance()->playSound(sound);
}

// The rectangular spirals of the colour + colour sweep, one per board corner.
constexpr int kSpiralFrom0[] = {0, 56, 63, 7, 1, 49, 54, 14, 10, 42, 45, 21, 19, 35, 36, 28};
// Neighbouring entries of a spiral must share a row or a column, because clearBetween clears
// nothing on a diagonal pair. From 7 the path runs 7 to 0, 0 to 56, 56 to 63, then up to 15, one
// short of its start, so each ring closes without leaving a gap before the next one inwards.
constexpr int kSpiralFrom7[] = {7, 0, 56, 63, 15, 9, 49, 54, 22, 18, 42, 45, 29, 27, 35, 36};
constexpr int kSpiralFrom56[] = {56, 63, 7, 0, 48, 54, 14, 9, 41, 45, 21, 18, 34, 36, 28, 27};
constexpr int kSpiralFrom63[] = {63, 7, 0, 56, 62, 14, 9, 49, 53, 21, 18, 42, 44, 28, 27, 35};

// Enemy-board cell centres in design units (8 columns x 3 rows above the puzzle board).
engine::Point enemyCellCentre(int cell) {
    // Rows count downwards while y grows upwards: cell 0 is at (68, 976), and cell 23, in column 7
    // of row 2, is at (572, 832).
    return engine::Point(68.f + 72.f * static_cast<float>(cell % 8),
                         976.f - 72.f * static_cast<float>(cell / 8));
}

}  // namespace

void MapBoard::shakeBattleScene() {
    engine::Node* scene = host().battleScene();
    if (scene) scene->runAction(Shake::create(0.5f, 8.f));
}

// --- Combination banner ---------------------------------------------------------------------------

void MapBoard::playSkillEffect(int code, std::function<void()> action) {
    // Both locks stay held for the whole banner, about 0.96 s, so no swap and no board tick can
    // come between the combination and its action.
    setOpLock();
    pauseLoop();
    auto* banner = BoardSprite::create("UItex/board/nameBg.png");
    banner->setName("banner");
    banner->setPosition(624.f, 766.f);
    banner->setScale(0.77f);
    auto* name = BoardSprite::create("UItex/board/name_" + std::to_string(code) + ".png");
    banner->addChild(name);
    effectLayer->addChild(banner, 10);
    const Sound sound = code > 10 ? Sound::BeginSkill : (code >= 4 && code <= 7 ? Sound::SkillZg : Sound::SkillOther);
    auto darken = engine::CallFunc::create([this, code]() {
        // A mask left by an earlier banner goes first, so two banners close together do not darken
        // the board twice.
        removeNamedChild(this, "mask");
        engine::Node* mask = nullptr;
        if (code > 10) {
            mask = BoardSprite::create("res/red_mask.png");
            mask->setPosition(engine::Director::getInstance()->getWinSize().width / 2.f,
                              engine::Director::getInstance()->getWinSize().height / 2.f);
        } else {
            mask = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
        }
        addChild(mask, 3, "mask");  // over the pieces and covers, under the banner
    });
    // The action runs before the locks are released. An effect that takes its own locks inside it
    // therefore keeps the counters above zero, and the loop cannot tick in between.
    auto finish = engine::CallFunc::create([this, action]() {
        if (action) action();
        removeNamedChild(this, "mask");
        removeNamedChild(effectLayer, "banner");
        unsetOpLock();
        resumeLoop();
    });
    // The three pulses start when the banner's 0.2 s slide ends and last 0.24 s, the same as the
    // delay before the mask appears.
    name->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.08f, 1.1f),
                                 engine::ScaleTo::create(0.08f, 0.9f), engine::ScaleTo::create(0.08f, 1.f)));
    banner->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.2f, engine::Vec2(-272.f, 0.f)),
        engine::CallFunc::create([sound]() { playSound(sound); }), engine::DelayTime::create(0.24f), darken,
        engine::DelayTime::create(0.36f), engine::MoveBy::create(0.16f, engine::Vec2(-270.f, 0.f)), finish));
}

// --- Colour blast ---------------------------------------------------------------------------------

void MapBoard::colourBlast(MapGrid* at, int itemId) {
    // Held until afterBlast has walked the board, so pieces do not fall or refill while the blast
    // plays. The resumeLoop there pays back this one call.
    pauseLoop();
    auto afterBlast = [this, itemId]() {
        for (MapGrid* cell : grids) {
            MapItem* piece = cell->getItem();
            if (!cell->occupied || !piece || !piece->getAlive() || !cell->getView()) continue;
            // Colour pieces are left standing even when their id matches.
            if (piece->getItemId() != itemId || piece->getBuff() == BUFF_COLOR) continue;
            const MapItemBuff b = piece->getBuff();
            const bool line = b == BUFF_ROW || b == BUFF_COLUMN || b == BUFF_RANGE;
            // The attack is raised before the clear, and the cast drops the fraction: a base of 7
            // becomes 8 for a row, column or range piece (8.4) and 14 for the others.
            piece->setBaseAtk(static_cast<int>(piece->getBaseAtk() * (line ? 1.2 : 2.0)));
            cell->clear(1);
        }
        resumeLoop();
    };
    playLayoutOnce(effectLayer, "export/item/item_0_10.csb", at->getPosition(), 0, afterBlast,
                   atFirstEvent([this]() { shakeBattleScene(); }));
}

void MapBoard::showPairEffectSingle(MapGrid* target, MapGrid* source, MapItemBuff b) {
    pauseLoop();
    setOpLock();
    engine::Node* streak = loopLayout("export/item/item_0_11.csb");
    streak->setPosition(source->getPosition());
    streak->setRotation(getAngle(source->getPosition(), target->getPosition()) + 180.f);
    effectLayer->addChild(streak, 5);
    streak->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.4f, target->getPosition()),
        engine::CallFunc::create([this, target, source, b]() {
            // The target's piece is looked up when the streak arrives, since it may have gone
            // during the 0.4 s flight. Only a range power is passed on as it is; any other becomes
            // buff value 1 or 2 at random.
            if (MapItem* piece = target->getItem())
                piece->setActiveBuff(b == BUFF_RANGE ? BUFF_RANGE : static_cast<MapItemBuff>(random(1, 2)));
            if (source->occupied) source->clear(0);
            resumeLoop();
            unsetOpLock();
        }),
        engine::RemoveSelf::create()));
}

// --- Colour + colour ------------------------------------------------------------------------------

std::vector<int> Board::sweepPath(int cell) {
    const int row = board::rowOf(cell), column = board::columnOf(cell);
    const int* spiral = kSpiralFrom7;
    std::array<int, 2> lead{};
    std::size_t leading = 0;
    // A corner begins its own spiral, so it needs no lead cell and the path has 16 entries. Edge
    // cells add one and inner cells two.
    if (cell == 0 || cell == 7 || cell == 56 || cell == 63) {
        spiral = cell == 0    ? kSpiralFrom0
                 : cell == 7  ? kSpiralFrom7
                 : cell == 56 ? kSpiralFrom56
                              : kSpiralFrom63;
    } else if (row == 0 || column == 7 || column == 0 || row == 7) {
        // The chosen corner lies on the cell's own edge, which keeps the first segment straight: 3
        // goes to 0, 23 to 7, 24 to 56 and 59 to 63.
        spiral = row == 0      ? kSpiralFrom0
                 : column == 7 ? kSpiralFrom7
                 : column == 0 ? kSpiralFrom56
                               : kSpiralFrom63;
        lead[leading++] = cell;
    } else {
        lead[leading++] = cell;
        // For cell 27 in row 3 this is 31, so the path starts 27, 31, 7, 0 and the step from 31 to
        // 7 runs up column 7.
        lead[leading++] = row * board::kColumns + 7;  // the end of its row, then the spiral from 7
    }
    std::vector<int> path(leading + 16);
    std::copy(lead.begin(), lead.begin() + static_cast<std::ptrdiff_t>(leading), path.begin());
    std::copy(spiral, spiral + 16, path.begin() + static_cast<std::ptrdiff_t>(leading));
    return path;
}

void MapBoard::clearAllEffect(MapGrid* a, MapGrid* b) {
    pauseLoop();
    playSound(Sound::ColorSwapColor);
    auto afterBlast = [this, a, b]() {
        // Both pieces lose their power before any cell is cleared, so they go as plain pieces.
        if (MapItem* piece = a->getItem()) piece->setBuff(BUFF_NONE);
        if (MapItem* piece = b->getItem()) piece->setBuff(BUFF_NONE);
        b->clear(0);
        // This second hold and the input lock belong to the sweep, whose last segment releases
        // them. The resumeLoop below only pays back the hold taken when the blast began.
        pauseLoop();
        setOpLock();
        showEffectAllOnEnemyBoard();
        showPairEffectAll(sweepPath(a->pos));
        resumeLoop();
    };
    playLayoutOnce(effectLayer, "export/item/item_0_10.csb", a->getPosition(), 0, afterBlast,
                   atFirstEvent([this]() { shakeBattleScene(); }));
}

void MapBoard::showPairEffectAll(std::vector<int> path) {
    // This also ends the recursion, when one cell is left. It releases no lock, so a caller that
    // holds the locks must pass at least two valid cells.
    if (path.size() < 2) return;
    MapGrid* first = getGridByPos(path[0]);
    MapGrid* second = getGridByPos(path[1]);
    if (!first || !second) return;
    const engine::Point from = first->getPosition(), to = second->getPosition();
    auto atFrame15 = [this, path, first, second]() {
        std::vector<int> rest(path.begin() + 1, path.end());
        const bool last = rest.size() == 1;
        // The next beam starts before this segment is cleared. With a path of three cells, the
        // first event starts the second beam and clears the first segment; the second finds one
        // cell left, clears the last segment and releases both locks.
        showPairEffectAll(rest);
        clearBetween(first, second);
        if (last) {
            resumeLoop();
            unsetOpLock();
        }
    };
    engine::Node* beam =
        playLayoutOnce(effectLayer, "export/item/item_0_4.csb", from, 5, {}, atFirstEvent(atFrame15));
    beam->setRotation(getAngle(from, to) + 90.f);
    // The beam is stretched to span the two cells, with scale 1 at a distance of 557 units.
    beam->setScaleX(from.distance(to) / 557.f);
}

void MapBoard::clearBetween(MapGrid* a, MapGrid* b) {
    int step = 0;
    if (board::rowOf(a->pos) == board::rowOf(b->pos)) {
        step = b->pos > a->pos ? 1 : -1;
    } else if (board::columnOf(a->pos) == board::columnOf(b->pos)) {
        step = b->pos > a->pos ? board::kColumns : -board::kColumns;
    } else {
        return;  // the sweep only runs straight segments
    }
    // Both ends are included, so the joint between two segments is cleared twice. From 63 to 15
    // the step is -8 and seven cells are cleared; when both ends are the same cell, it is cleared
    // once.
    for (int pos = a->pos;; pos += step) {
        grids[pos]->clear(0);
        if (pos == b->pos) break;
    }
}

void MapBoard::showEffectAllOnEnemyBoard() {
    engine::Node* layer = enemies().getEffectLayer();
    if (!layer) layer = effectLayer;
    // The damage is fixed here, before the explosions, and dealt once, with the ninth.
    const int damage = 6 * sumOfPieceAttacks();
    for (int i = 0; i < 9; ++i) {
        // The explosions start from 1.0 s to 2.6 s after the call and take no lock, so the sweep
        // does not wait for them.
        const float delay = 1.f + 0.2f * static_cast<float>(i);
        const bool ninth = i == 8;
        runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::CallFunc::create([this, layer, ninth, damage]() {
                const engine::Point a = enemyCellCentre(random(0, 23));
                const engine::Point b = enemyCellCentre(random(0, 23));
                // The midpoint of two random cells spreads the explosions beyond the cell centres
                // and makes the middle of the enemy board likelier than its edges.
                const engine::Point world = (a + b) * 0.5f;
                playLayoutOnce(layer, "export/item/item_0_12.csb", layer->convertToNodeSpace(world), 0, {});
                if (ninth) enemies().damageAllEnemies(damage);
            })));
    }
}
