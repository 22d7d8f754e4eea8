// Every hole a guide cuts in its mask must lie over what the guide points at: the player is told
// to touch the place the hole shows. Each guide runs on its real screen (the level's battle with
// its enemies, the world map, the strengthening and failure windows), step after step, on a
// screen of the design's shape and on a wider one that crops the top and the bottom, and the
// holes are compared with the nodes the steps point at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/game_custom_event.h"
#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "battle/enemy_item.h"
#include "board/map_grid.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "guide/guide_fixture.h"
#include "guide/strengthen_guide.h"
#include "scene/failed_pop_win.h"
#include "ui/pop_strengthen_win.h"

using namespace engine;
using guidetest::answerGuideStep;
using guidetest::liveGuide;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

// --- What a step points at -----------------------------------------------------------------------

enum class Seen {
    Under,   // the hole's centre lies on the node: a hole over one control
    Framed,  // the node's centre lies in a hole: a hole that frames several things at once
};

// A node by name: a node of the screen's layout, "cell@N" the puzzle board's cell N, "enemy@N" the
// enemy standing on enemy-board cell N.
struct Pointed {
    std::string node;
    Seen seen = Seen::Under;
};

Pointed framed(const std::string& node) {
    return {node, Seen::Framed};
}

std::vector<Pointed> cells(std::initializer_list<int> list) {
    std::vector<Pointed> out;
    for (int cell : list) out.push_back({"cell@" + std::to_string(cell)});
    return out;
}

// The smallest rectangle holding both; an empty one adds nothing.
Rect unite(const Rect& a, const Rect& b) {
    if (a.size.width * a.size.height <= 0.f) return b;
    if (b.size.width * b.size.height <= 0.f) return a;
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The world rectangle a node and its visible descendants cover.
Rect worldBox(Node* node) {
    Rect box;
    const Size size = node->getContentSize();
    if (size.width > 0.f && size.height > 0.f) {
        const Vec2 a = node->convertToWorldSpace(Vec2::ZERO);
        const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
        box = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    for (Node* child : node->getChildren())
        if (child->isVisible()) box = unite(box, worldBox(child));
    return box;
}

Vec2 centreOf(const Rect& r) {
    return Vec2(r.getMidX(), r.getMidY());
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ")-(" +
           std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
}

// The holes of a guide's mask, in world points.
std::vector<Rect> holesOf(ClippingNode* mask) {
    std::vector<Rect> holes;
    auto* stencil = mask ? dynamic_cast<DrawNode*>(mask->getStencil()) : nullptr;
    if (!stencil) return holes;
    for (const DrawShape& shape : stencil->getShapes()) {
        if (shape.points.empty()) continue;
        Vec2 low = stencil->convertToWorldSpace(shape.points.front()), high = low;
        for (const Vec2& p : shape.points) {
            const Vec2 w = stencil->convertToWorldSpace(p);
            low = Vec2(std::min(low.x, w.x), std::min(low.y, w.y));
            high = Vec2(std::max(high.x, w.x), std::max(high.y, w.y));
        }
        holes.emplace_back(low.x, low.y, high.x - low.x, high.y - low.y);
    }
    return holes;
}

ClippingNode* maskIn(Node* root) {
    if (!root) return nullptr;
    for (Node* child : root->getChildren())
        if (auto* mask = dynamic_cast<ClippingNode*>(child)) return mask;
    return nullptr;
}

// Checks every pointed node against the holes; boxOf gives the world box of a node by its name on
// the screen (empty when there is none).
template <class BoxOf>
void expectHolesOver(const std::vector<Rect>& holes, const std::vector<Pointed>& pointed, BoxOf boxOf) {
    ASSERT_FALSE(holes.empty()) << "the mask has no hole";
    std::string shown;
    for (const Rect& hole : holes) shown += " " + describe(hole);
    for (const Pointed& p : pointed) {
        SCOPED_TRACE(p.node);
        const Rect box = boxOf(p.node);
        ASSERT_GT(box.size.width * box.size.height, 0.f) << "nothing of " << p.node << " on the screen";
        const bool seen = std::any_of(holes.begin(), holes.end(), [&](const Rect& hole) {
            return p.seen == Seen::Under ? box.containsPoint(centreOf(hole))
                                         : hole.containsPoint(centreOf(box));
        });
        EXPECT_TRUE(seen) << p.node << " at " << describe(box) << ", holes" << shown;
    }
}

Rect boxOfNode(Node* node) {
    return node ? worldBox(node) : Rect();
}

// --- The screens ---------------------------------------------------------------------------------

struct Screen {
    const char* name;
    float width, height;  // pixels; the design is 640 x 1136
};

const Screen kScreens[] = {{"designShape", 640.f, 1136.f}, {"wide", 768.f, 1024.f}};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class GuideHolesTest : public guidetest::GuideGameTest {
protected:
    void useScreen(const Screen& screen) {
        Director::getInstance()->setFrameSize(screen.width, screen.height);
        oy = Director::getInstance()->getVisibleOrigin().y;
    }
    float oy = 0.f;
};

// --- The level guides ----------------------------------------------------------------------------

// What each step of a level's script points at, by step (1-based).
const std::map<int, std::vector<std::vector<Pointed>>>& levelSteps() {
    static const std::map<int, std::vector<std::vector<Pointed>>> steps = {
        {1,
         {cells({20, 28, 36, 44}),
          {framed("BoardView_img_01"), framed("target_pic_1"), framed("round"), framed("BoardView_barScore"),
           framed("score_label")}}},
        // Grell, and the top row of the board that he strikes.
        {2, {{framed("enemy@20"), framed("cell@4")}}},
        {3, {{{"enemy@3"}}}},  // Old Mossback, on four cells
        {4,
         {{framed("enemy@0"), framed("enemy@1"), framed("enemy@6"), framed("enemy@7")},
          cells({13, 21, 22, 23}),
          {{"props_2_btn"}},
          {{"enemy@1"}}}},  // the captive the shield goes on
        {5, {cells({19, 27, 28, 35, 43}), cells({10, 11, 12, 19})}},
        {6, {cells({19, 27, 35, 43, 51, 36}), cells({19, 20}), {{"props_3_btn"}}}},
        {7,
         {{framed("target_pic_1"), framed("targetValue1"), framed("target_pic_2"), framed("targetValue2")}}},
        {8, {{{"props_5_btn"}}}},
        {9, {{framed("enemy@6"), framed("enemy@14")}, cells({4, 12, 20, 11})}},  // spearman and barricade
        {10, {cells({27, 28})}},
        {11, {cells({9}), cells({1, 9, 17, 25})}},
        {13, {cells({11, 19, 27, 12, 20, 28}), cells({36, 37, 38, 39}), {{"enemy@3"}}}},  // Gall, wave 2
        {15, {cells({18, 26, 34, 21, 29, 37})}},
        {24, {cells({48})}},  // the poison piece
        {50, {cells({24, 25, 26, 27, 28, 29, 30, 31}), cells({18, 19, 20, 21})}},
    };
    return steps;
}

// An enemy is where it stands: the enemy-board cells it covers (a boss covers four).
Rect enemyFootprint(int cell) {
    EnemyBoard* enemies = EnemyBoard::getInstance();
    EnemyGrid* grid = enemies ? enemies->getGrid(cell) : nullptr;
    EnemyItem* enemy = grid ? grid->getEnemyItem() : nullptr;
    if (!enemy || !enemy->getAlive()) return Rect();
    Rect box;
    for (int covered : enemy->coveredCells)
        if (covered >= 0) box = unite(box, boxOfNode(enemies->getGrid(covered)));
    return box;
}

Rect battleBox(const std::string& name) {
    BoardView* view = Global::boardView;
    if (!view) return Rect();
    const auto at = name.find('@');
    if (at == std::string::npos) return boxOfNode(view->getWidgetByName(name));
    const int cell = std::stoi(name.substr(at + 1));
    if (name.compare(0, at, "cell") == 0) {
        Board* board = Board::getInstance();
        return boxOfNode(board ? board->getGridByPos(cell) : nullptr);
    }
    return enemyFootprint(cell);
}

struct LevelCase {
    int level;
    Screen screen;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level << " on " << c.screen.name;
}

class LevelGuideHolesTest : public GuideHolesTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    // The 1-based number of the step on show (levels 2 and 24 count ahead while it shows).
    static int stepOnShow(NewGuild* guide) {
        const auto& steps = guide->stepsOf(guide->getLevel());
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i].get() == guide->getCurrentItem()) return static_cast<int>(i) + 1;
        return 0;
    }

    // Level 13's last step belongs to the boss of wave 2: the first wave falls at once, so that
    // the battle brings him in as it does after a won wave.
    static void beatTheWave() {
        EnemyBoard* enemies = EnemyBoard::getInstance();
        ASSERT_NE(enemies, nullptr);
        const auto living = enemies->state().liveEnemies;
        for (const auto& enemy : living)
            if (enemy->getAlive()) enemy->clear(0);
    }
};

TEST_P(LevelGuideHolesTest, EveryStepsHolesLieOverWhatItPointsAt) {
    const LevelCase& c = GetParam();
    useScreen(c.screen);
    const auto& expected = levelSteps().at(c.level);
    ASSERT_NE(startAndWait(c.level), nullptr);
    ASSERT_TRUE(runUntil([] { return liveGuide() != nullptr; }, 10.0)) << "after the countdown, if any";
    NewGuild* guide = liveGuide();
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->getStepCount(), static_cast<int>(expected.size()));
    RefPtr<NewGuild> keep(guide);

    // Levels 2 and 24 show their step when the boss strikes.
    if (c.level == 2 || c.level == 24) {
        ASSERT_TRUE(waitForBoard());
        GameCustomEvent::getInstance()->dispatch("EnemyItemAttack", c.level == 2 ? 0 : 1);
    }
    std::set<int> checked;
    bool waveBeaten = false;
    const int frames = 120 * 60;
    for (int f = 0; f < frames && checked.size() < expected.size(); ++f) {
        const int step = guide->getMask() ? stepOnShow(guide) : 0;
        if (step > 0 && checked.insert(step).second) {
            SCOPED_TRACE("step " + std::to_string(step));
            expectHolesOver(holesOf(guide->getMask()), expected[static_cast<std::size_t>(step - 1)],
                            battleBox);
            if (step == static_cast<int>(expected.size())) break;
        }
        if (c.level == 13 && checked.count(2) && !guide->getMask() && isPlayable() && !waveBeaten) {
            beatTheWave();
            waveBeaten = true;
        }
        if (!answerGuideStep(isPlayable())) advanceFrames(1);
    }
    EXPECT_EQ(checked.size(), expected.size()) << "steps shown";
}

std::vector<LevelCase> levelCases() {
    std::vector<LevelCase> out;
    for (const Screen& screen : kScreens)
        for (const auto& [level, steps] : levelSteps()) out.push_back({level, screen});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelGuideHolesTest, ::testing::ValuesIn(levelCases()),
                         [](const auto& info) {
                             return "level" + std::to_string(info.param.level) + "_" + info.param.screen.name;
                         });

// --- The world map and the windows ---------------------------------------------------------------

class ScreenGuideHolesTest : public GuideHolesTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        GuideHolesTest::SetUp();
        useScreen(GetParam());
    }
    // Levels 1-3 won and seen; the strengthening tutorial is due.
    void strengtheningDue() {
        profile()->isFirstEnterGame = false;
        for (int level = 1; level <= 3; ++level) profile()->setMapStar(level, 1);
        profile()->setOldMapStar();
        profile()->isFirstPopStrengthen = true;
    }
    static auto on(BaseUI* screen) {
        return [screen](const std::string& name) { return boxOfNode(screen->getWidgetByName(name)); };
    }
};

TEST_P(ScreenGuideHolesTest, TheFirstGameHoleIsOverLevelOnesNode) {
    MainView* map = enterMap(1);
    ASSERT_NE(map, nullptr);
    Node* guide = map->getChildByName(MapGuide::kFirstGameName);
    ASSERT_NE(guide, nullptr);
    expectHolesOver(holesOf(maskIn(guide)), {{"btCheckPoint_1"}}, on(map));
}

TEST_P(ScreenGuideHolesTest, TheMapsStrengtheningHoleIsOverItsButton) {
    strengtheningDue();
    MainView* map = enterMap(3);
    ASSERT_NE(map, nullptr);
    Node* guide = map->getChildByName(MapGuide::kStrengthenName);
    ASSERT_NE(guide, nullptr);
    expectHolesOver(holesOf(maskIn(guide)), {{"MapView_btn_18"}}, on(map));
}

TEST_P(ScreenGuideHolesTest, TheWindowsThreeHolesAreOverTheTabsTheStrengthenButtonAndTheCloseButton) {
    strengtheningDue();
    enterMap(3);
    Global::mainView->getChildByName(MapGuide::kStrengthenName)->removeFromParent();
    // Enough for one upgrade, so that the guided press upgrades instead of opening a buy window.
    profile()->addGold(1000);
    profile()->addExp(1000);
    PublicPopWin::showStrengthenWin(1, nullptr);
    advanceSeconds(0.5);
    auto* win = openWin<PopStrengthenWin>();
    ASSERT_NE(win, nullptr);
    auto* guide = win->getChildByName<StrengthenGuide*>("strengthenGuide");
    ASSERT_NE(guide, nullptr);
    RefPtr<PopStrengthenWin> keep(win);

    const std::vector<std::vector<Pointed>> steps = {
        {{"PS_piece_3"},
         framed("PS_piece_1"),
         framed("PS_piece_2"),
         framed("PS_piece_4"),
         framed("PS_piece_5")},
        {{"PS_strengthBtn"}},
        {{"com_back"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        ASSERT_EQ(guide->getStep(), static_cast<int>(i) + 1);
        const std::vector<Rect> holes = holesOf(guide->getMask());
        expectHolesOver(holes, steps[i], on(win));
        // The player taps where the hole shows: the control under it answers.
        const std::vector<int> levels = profile()->getPieces();
        tap(centreOf(holes.front()));
        if (i == 0) {
            EXPECT_EQ(win->getSelected(), 3) << "the middle tab was pressed";
        }
        if (i == 1) {
            std::vector<int> raised = levels;
            ++raised.at(2);
            EXPECT_EQ(profile()->getPieces(), raised) << "the strengthen button was pressed";
        }
        advanceSeconds(0.3);
    }
    EXPECT_EQ(win->getChildByName("strengthenGuide"), nullptr);
    advanceSeconds(0.5);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty()) << "the close button was pressed";
}

TEST_P(ScreenGuideHolesTest, TheFirstFailureHoleIsOverTheUpgradeButton) {
    profile()->isFirstEnterGame = false;
    profile()->setMapStar(1, 1);
    profile()->setMapStar(2, 1);
    profile()->setOldMapStar();
    ASSERT_NE(startAndWait(3), nullptr);
    tap(Vec2(320.f, 568.f));  // level 3's own step
    PublicPopWin::showFailWin(nullptr);
    ASSERT_TRUE(
        runUntil([this] { return openWin<FailedPopWin>() && openWin<FailedPopWin>()->isGuideShown(); }, 5.0));
    FailedPopWin* win = openWin<FailedPopWin>();
    expectHolesOver(holesOf(dynamic_cast<ClippingNode*>(win->getWidgetByName("guideMask"))),
                    {{"PopVictory_img_buttonbg"}}, on(win));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGuideHolesTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
