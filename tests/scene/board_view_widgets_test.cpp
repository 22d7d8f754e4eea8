// The battle scene keeps the display's widgets it updates every tick: they must stay the
// layout's own, follow a rebuilt layout, and let go of widgets that left it.

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "support/board_setup.h"

using namespace engine;

namespace {

class BoardViewWidgetsTest : public testsupport::BattleTest {
protected:
    // Level 1 running, its target window closed; already won, so no dialogue comes in the way.
    BoardView* playLevel() {
        sandbox.profile()->setMapStar(1, 1);
        BoardView* view = startLevel(1);
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(waitUntilPlayable());
        if (view) view->unscheduleAllCallbacks();  // the ticks are driven by hand below
        return view;
    }
    // The bitmap-font label of the current layout with that name, or null.
    static TextBMFont* layoutLabel(BoardView* view, const std::string& name) {
        return dynamic_cast<TextBMFont*>(BaseUI::seekNodeByName(view->getLayoutRoot(), name));
    }
    static void countUpTo(BoardView* view, int score) {
        view->updateScore(Point(), score);
        for (int tick = 0; tick <= BoardView::kScoreSteps; ++tick) view->playedUpdateScore(0.01f);
    }
};

TEST_F(BoardViewWidgetsTest, ANodeOfTheSameNameOnTheBoardDoesNotTakeTheDisplaysUpdates) {
    BoardView* view = playLevel();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(layoutLabel(view, "score"), nullptr);
    // Score pop-ups on the puzzle board are named "score" too, and the board comes first in the
    // scene's children.
    Node* popup = Node::create();
    popup->setName("score");
    board()->state().effectLayer->addChild(popup);

    countUpTo(view, 45);
    EXPECT_EQ(layoutLabel(view, "score")->getString(), "45");
}

TEST_F(BoardViewWidgetsTest, ARebuiltLayoutGetsTheUpdatesAndARemovedWidgetNoLonger) {
    BoardView* view = playLevel();
    ASSERT_NE(view, nullptr);
    countUpTo(view, 40);
    testsupport::setLimitTo(*board(), 17);
    view->updateMapLimitValue();
    RefPtr<TextBMFont> oldRound(layoutLabel(view, "round"));
    ASSERT_NE(oldRound, nullptr);
    EXPECT_EQ(oldRound->getString(), "17");

    view->getLayoutRoot()->removeFromParent();
    ASSERT_TRUE(view->initWidget("BoardView", 1));
    testsupport::setLimitTo(*board(), 12);
    view->updateMapLimitValue();
    countUpTo(view, 80);
    ASSERT_NE(layoutLabel(view, "round"), oldRound.get());
    EXPECT_EQ(layoutLabel(view, "round")->getString(), "12");
    EXPECT_EQ(layoutLabel(view, "score")->getString(), "80");
    EXPECT_EQ(oldRound->getString(), "17") << "the old layout is left alone";

    RefPtr<TextBMFont> round(layoutLabel(view, "round"));
    round->removeFromParent();
    testsupport::setLimitTo(*board(), 9);
    view->updateMapLimitValue();
    view->setTarget();
    EXPECT_EQ(round->getString(), "12") << "a widget taken out of the layout is not updated";
    EXPECT_EQ(layoutLabel(view, "round"), nullptr);
}

}  // namespace
