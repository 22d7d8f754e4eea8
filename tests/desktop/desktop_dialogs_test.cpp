// The desktop host's questions without a window system: fixed answers settle an order or the
// exit question at once and open no window; a question that cannot be shown fails the order
// through "OrderFailed" with one log line, and leaves the player in the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/jni_util.h"
#include "foundation/pay.h"
#include "foundation/host_bridge.h"
#include "desktop_dialogs.h"
#include "engine/director.h"
#include "support/engine_test.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"
#include "ui/public_pop_win.h"

namespace {

using testsupport::LogCapture;
using Answer = DesktopDialogs::Answer;

struct DialogCase {
    const char* name;
    Answer answer;
    bool sceneRuns;          // false: there is nothing to show a window on
    const char* orderEnds;   // the event the order ends with
    bool leaves;             // the exit question leaves the game
    int warnings;            // lines of DesktopDialogs in the log
};

class DesktopDialogsTest : public testsupport::EngineTest, public ::testing::WithParamInterface<DialogCase> {
protected:
    void TearDown() override {
        PublicPopWin::destroyopenWins();
        testsupport::EngineTest::TearDown();
    }
    testsupport::ProfileSandbox sandbox;
};

TEST_P(DesktopDialogsTest, EveryOrderEndsAndTheExitQuestionIsSettled) {
    const DialogCase& c = GetParam();
    if (!c.sceneRuns) engine::Director::getInstance()->reset();
    sandbox.recordEvents({"OrderSuccess", "OrderFailed"});
    LogCapture log;
    DesktopDialogs dialogs(c.answer);

    Pay::order(PopBuyType::Gold, 1, 1, 0);
    host::ask(host::QuitDialog{});
    dialogs.afterFrame();
    sandbox.drainChannel();

    ASSERT_EQ(sandbox.events().size(), 1u) << "the order ended, once";
    EXPECT_EQ(sandbox.events()[0].first, c.orderEnds);
    EXPECT_EQ(dialogs.leaveChosen(), c.leaves);
    EXPECT_EQ(dialogs.purchasesAsked(), 1);
    EXPECT_EQ(dialogs.exitQuestionsAsked(), 1);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty()) << "no window waits for a person";
    EXPECT_EQ(log.count("DesktopDialogs:"), c.warnings);
    dialogs.afterFrame();
    sandbox.drainChannel();
    EXPECT_EQ(sandbox.events().size(), 1u) << "nothing is asked twice";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DesktopDialogsTest,
    ::testing::Values(DialogCase{"FixedYes", Answer::Yes, true, "OrderSuccess", true, 0},
                      DialogCase{"FixedNo", Answer::No, true, "OrderFailed", false, 0},
                      DialogCase{"AskedWithNothingToShowItOn", Answer::Ask, false, "OrderFailed", false, 2}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
