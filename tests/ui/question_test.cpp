// The host's question window: it is answered once, by its buttons, by Enter (yes) or the back
// key (no), and the keys it answers go no further; the framework closing it, or a scene change
// taking it away, answers no; a second question is not asked over the first.

#include <gtest/gtest.h>

#include <vector>

#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "support/director_helpers.h"
#include "support/log_capture.h"
#include "ui/pop_question.h"
#include "window_fixture.h"

namespace {

using namespace engine;
using namespace testsupport;
using Key = EventKeyboard::KeyCode;

class QuestionTest : public WindowTest {
protected:
    PopQuestion* ask(const Question& question = PopQuestion::leaveGame()) {
        PopQuestion* win = PublicPopWin::showQuestion(question, [this](bool yes) { answers.push_back(yes); });
        advanceSeconds(0.5);  // the mask fades in, the window pops
        return win;
    }
    // Keys that reach the scene below the window.
    void listenBelow() {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](Key key, Event*) { keysBelow.push_back(key); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene());
    }

    std::vector<bool> answers;
    std::vector<Key> keysBelow;
};

TEST_F(QuestionTest, ShowsItsWordsOverTheMaskAsTheNewestWindow) {
    const Question purchase = PopQuestion::sandboxPurchase(1, 2, 3);
    PopQuestion* win = ask(purchase);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(PublicPopWin::newestWin(), win);
    ASSERT_NE(win->getMask(), nullptr);
    EXPECT_EQ(win->getMask()->getOpacity(), BaseUI::kMaskOpacity);
    EXPECT_NE(purchase.message.find("gold pack 2 (x3)"), std::string::npos) << purchase.message;
    for (const char* name : {"PQ_title", "PQ_message", "PQ_yesBtn_label", "PQ_noBtn_label"})
        EXPECT_NE(win->getWidgetByName(name), nullptr) << name;
    EXPECT_TRUE(answers.empty());
}

struct KeyCase {
    const char* name;
    Key key;
    bool yes;
};

class QuestionKeyTest : public QuestionTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(QuestionKeyTest, AnswersOnceAndKeepsTheKeyFromTheSceneBelow) {
    listenBelow();
    PopQuestion* win = ask();
    ASSERT_NE(win, nullptr);
    pressKey(GetParam().key);
    pressKey(GetParam().key);  // a second press while it closes answers nothing more
    advanceSeconds(0.5);
    EXPECT_EQ(answers, std::vector<bool>{GetParam().yes});
    EXPECT_TRUE(keysBelow.empty()) << "the window's keys are its own";
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty()) << "the answered question closes";
    pressKey(GetParam().key);
    EXPECT_EQ(keysBelow.size(), 1u) << "with the window gone, the scene hears the key again";
}

INSTANTIATE_TEST_SUITE_P(Keys, QuestionKeyTest,
                         ::testing::Values(KeyCase{"Enter", Key::KEY_RETURN, true},
                                           KeyCase{"KeypadEnter", Key::KEY_ENTER, true},
                                           KeyCase{"Back", Key::KEY_BACK, false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(QuestionTest, ButtonsAnswerAndATapAfterTheAnswerChangesNothing) {
    PopQuestion* win = ask();
    ASSERT_NE(win, nullptr);
    const Vec2 no = worldCentre(win->getWidgetByName("PQ_noBtn"));
    const Vec2 yes = worldCentre(win->getWidgetByName("PQ_yesBtn"));
    tap(no);
    tap(yes);
    pressKey(Key::KEY_RETURN);
    advanceSeconds(0.5);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(QuestionTest, ClosedByTheFrameworkOrTakenAwayItAnswersNoOnce) {
    ask();
    PublicPopWin::closePopWin();  // the newest window on the back key, as the game closes windows
    advanceSeconds(0.5);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());

    answers.clear();
    LogCapture log;
    PopQuestion* win = ask();
    ASSERT_NE(win, nullptr);
    PublicPopWin::destroyopenWins();  // a scene change empties the list
    win->removeFromParent();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(log.count("went away unanswered"), 1);
}

TEST_F(QuestionTest, ASecondQuestionIsNotAskedOverTheFirst) {
    ASSERT_NE(ask(), nullptr);
    bool secondAnswered = false;
    EXPECT_EQ(PublicPopWin::showQuestion(PopQuestion::sandboxPurchase(1, 1, 1),
                                         [&secondAnswered](bool) { secondAnswered = true; }),
              nullptr);
    advanceSeconds(0.1);
    AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(secondAnswered) << "the caller decides what an unasked question means";
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);
}

}  // namespace
