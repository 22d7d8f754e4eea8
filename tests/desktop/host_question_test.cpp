// The game in a real window from launch, driven through SDL's own event queue: the exit question
// and the sandbox purchase question appear as game windows over the darkened map and are
// answered by touch or by key; a window sent to the background pauses the game and saves the
// profile, and coming back goes on. Screenshots go to tests/desktop/screens/ in the build tree.

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "base/game_custom_event.h"
#include "foundation/global.h"
#include "foundation/pay.h"
#include "app_run.h"
#include "desktop_fixture.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "game_run.h"
#include "guide/map_guide.h"
#include "player/user_data.h"
#include "sim_stage.h"
#include "ui/pop_question.h"
#include "ui/public_pop_win.h"
#include "world/main_view.h"

namespace desktoptest {
namespace {

using namespace engine;

constexpr uint64_t kFrameLimit = 1200;      // frames any step may take (20 s of game time)
constexpr uint64_t kBackKeyApart = 70;      // the back key is heard once a second
constexpr uint64_t kQuestionSettles = 40;   // the mask's fade and the pop are over
// Below the question's panel, on level 1's node: a new player's guide leaves it clear, so only the
// question's mask darkens it.
const Vec2 kUncovered(367.f, 167.f);
const Vec2 kUnderGuideMask(100.f, 300.f);  // below the panel, where the guide's mask darkens
const Vec2 kPanelBody(95.f, 590.f);         // inside the panel's frame, left of the text

std::string screenFile(const std::string& name) {
    const std::string folder = PELLMOOR_SCREENS_DIR;
    mkdir(folder.substr(0, folder.rfind('/')).c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    return folder + "/" + name + ".png";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int goldInFile(const std::string& xml) {
    std::smatch match;
    if (!std::regex_search(xml, match, std::regex("<key>gold</key>\\s*<integer>(-?\\d+)</integer>"))) return -1;
    return std::atoi(match[1].str().c_str());
}

PopQuestion* openQuestion() {
    return dynamic_cast<PopQuestion*>(PublicPopWin::newestWin());
}

// Pixels of a design rectangle whose brightness passes a test.
int countPixels(const FrameImage& frame, const GLView& view, const Rect& design,
                const std::function<bool(const Color4B&)>& test) {
    const Vec2 a = view.convertToPixel(Vec2(design.getMinX(), design.getMaxY()));
    const Vec2 b = view.convertToPixel(Vec2(design.getMaxX(), design.getMinY()));
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) n += test(frame.pixel(x, y)) ? 1 : 0;
    return n;
}

class HostQuestionTest : public DesktopTest {
protected:
    void SetUp() override {
        resetGameSingletons();  // the back key's last press and the exit offer of an earlier run
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        _trace.write("tap.trace", kTapPlayTrace);
        _options.resources = PELLMOOR_RESOURCES_DIR;
        _options.writable = _profile.path();
        _options.replayFile = _trace.file("tap.trace");
        _options.dialogAnswer = DesktopDialogs::Answer::Ask;
        _run = std::make_unique<GameRun>(_options);
        ASSERT_TRUE(_run->loadReplay());
        platform().setFrameHook([this](sdl::SdlPlatform&, uint64_t frame) {
            _run->afterFrame(frame);
            if (!_shotName.empty()) {
                _shot = renderer().readFrame();
                renderer().saveFrame(screenFile(_shotName));
                _shotName.clear();
            }
            _run->beforeFrame(frame + 1);
        });
        platform().setBackgroundHook([this](bool away) {
            if (away) {
                _run->enterBackground();
            } else {
                _run->enterForeground();
            }
        });
        ASSERT_TRUE(_run->launch(sdl::makeImageDecoder(), "test window"));
        _run->beforeFrame(1);
    }

    void TearDown() override {
        if (_run) _run->stop(platform().getFrameCount());
        _run.reset();
        DesktopTest::TearDown();
    }

    // Frames until cond holds; false after the limit.
    bool runUntil(const std::function<bool()>& cond, uint64_t limit = kFrameLimit) {
        for (uint64_t i = 0; i < limit; ++i) {
            if (cond()) return true;
            platform().runFrame();
        }
        return cond();
    }
    void frames(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) platform().runFrame();
    }
    FrameImage shoot(const std::string& name) {
        _shotName = name;
        platform().runFrame();
        return _shot;
    }

    void pushKey(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            SDL_PushEvent(&event);
        }
    }
    void pushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = SDL_GetWindowID(platform().window());
        SDL_PushEvent(&event);
    }
    // A click of the mouse at a design point, through SDL's queue.
    void click(const Vec2& design) {
        const Vec2 pixel = pixelOf(design);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(pixel.x);
            event.button.y = static_cast<int>(pixel.y);
            SDL_PushEvent(&event);
            frames(1);
        }
    }
    void clickWidget(const std::string& name) {
        BaseUI* win = PublicPopWin::newestWin();
        Node* node = win ? win->getWidgetByName(name) : nullptr;
        ASSERT_NE(node, nullptr) << name;
        const Size size = node->getContentSize();
        click(node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f)));
    }

    // The world map with no window over it: play is tapped by the trace, the first story skipped.
    void reachQuietMap() {
        ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; })) << "the map did not come";
        frames(30);
        if (PublicPopWin::isOpen("storyView")) click(Vec2(320.f, 114.f));
        ASSERT_TRUE(runUntil([] { return PublicPopWin::getOpenWins().empty(); })) << "the story stayed open";
        frames(30);
    }

    // The back key on the map until the exit question shows (a gift offer may come first).
    void askToLeave() {
        for (int press = 0; press < 3 && !openQuestion(); ++press) {
            pushKey(SDLK_ESCAPE);
            frames(kBackKeyApart);
        }
        ASSERT_NE(openQuestion(), nullptr) << "the back key on the map asks no question";
        frames(kQuestionSettles);
    }

    // What the screen must show of a question: the darkened map, the panel and its words.
    void expectQuestionOnScreen(const std::string& name, const FrameImage& before) {
        const FrameImage shot = shoot(name);
        ASSERT_GT(shot.width, 0);
        const GLView& view = *Director::getInstance()->getOpenGLView();
        const int was = brightness(at(before, kUncovered));
        const int now = brightness(at(shot, kUncovered));
        EXPECT_GT(was, 60) << "the map behind is drawn";
        EXPECT_LT(now * 2, was) << "the mask darkens what lies behind the question";
        const Color4B body = at(shot, kPanelBody);
        EXPECT_TRUE(body.r > 200 && body.g > 180 && body.b > 130) << "the panel's light frame: " << int(body.r)
                                                                  << "," << int(body.g) << "," << int(body.b);
        // Dark words on the light panel, light words on the title ribbon and the buttons.
        const int dark = countPixels(shot, view, Rect(90.f, 560.f, 460.f, 180.f),
                                     [](const Color4B& c) { return brightness(c) < 330; });
        EXPECT_GT(dark, 400) << "the message is written on the panel";
        const int light = countPixels(shot, view, Rect(200.f, 790.f, 240.f, 60.f),
                                      [](const Color4B& c) { return c.r > 235 && c.g > 235 && c.b > 235; });
        EXPECT_GT(light, 100) << "the title is written on the ribbon";
        const Color4B yes = at(shot, Vec2(320.f + 135.f - 80.f, 480.f - 30.f));
        EXPECT_GT(yes.g, yes.r) << "the yes button is green";
        const Color4B no = at(shot, Vec2(320.f - 135.f - 80.f, 480.f - 30.f));
        EXPECT_GT(no.r, no.g) << "the no button is red";
    }

    testsupport::TempDir _profile;
    testsupport::TempDir _trace;
    DesktopGameOptions _options;
    std::unique_ptr<GameRun> _run;
    std::string _shotName;
    FrameImage _shot;
};

TEST_F(HostQuestionTest, TheExitQuestionIsAGameWindowAndEnterLeavesThroughTheTeardown) {
    reachQuietMap();
    const FrameImage before = shoot("exit-question-before");
    askToLeave();
    EXPECT_EQ(openQuestion()->question().title, PopQuestion::leaveGame().title);
    expectQuestionOnScreen("exit-question", before);
    EXPECT_FALSE(_run->wantsQuit(platform().getFrameCount(), false));

    UserData::getInstance()->addGold(321);
    const int gold = UserData::getInstance()->getGold();
    pushKey(SDLK_RETURN);
    frames(1);
    EXPECT_TRUE(_run->wantsQuit(platform().getFrameCount(), false)) << "Enter says leave";
    _run->stop(platform().getFrameCount());
    _run.reset();
    EXPECT_EQ(goldInFile(readFile(_profile.file("user.xml"))), gold) << "leaving saved the profile";
}

TEST_F(HostQuestionTest, AQuestionOverTheFirstGameGuideDimsTheMapAsIfNoGuideWereThere) {
    reachQuietMap();
    ASSERT_NE(Global::mainView, nullptr);
    Node* guide = Global::mainView->getChildByName("firstGameGuide");
    ASSERT_NE(guide, nullptr) << "a new player's map shows the first game's guide";
    const FrameImage guided = shoot("guide-before-question");
    askToLeave();
    const FrameImage withGuide = shoot("question-over-guide");
    guide->removeFromParent();
    frames(1);
    const FrameImage withoutGuide = shoot("question-without-guide");
    // The guide's hole and finger (over level 1's node), a part of the map its mask darkens
    // and the chapter's banner: each looks the same whether the guide is under the mask or not.
    const Vec2 finger = MapGuide::kFirstGameFingerPos;
    const Vec2 hole = MapGuide::kFirstLevelHole.origin + Vec2(45.f, 50.f);
    for (const Vec2& point : {finger, hole, kUnderGuideMask, Vec2(320.f, 1040.f)}) {
        const int withIt = brightness(at(withGuide, point)), without = brightness(at(withoutGuide, point));
        EXPECT_NEAR(withIt, without, 12) << "at " << point.x << "," << point.y;
    }
    EXPECT_GT(brightness(at(guided, hole)), brightness(at(withoutGuide, hole)) * 2)
        << "the question's mask darkens the guide's hole too";
}

TEST_F(HostQuestionTest, EscapeOnTheExitQuestionStaysOnTheMap) {
    reachQuietMap();
    askToLeave();
    pushKey(SDLK_ESCAPE);
    frames(kQuestionSettles);
    EXPECT_EQ(openQuestion(), nullptr) << "the question closed";
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty()) << "Escape closed nothing but the question";
    EXPECT_FALSE(_run->wantsQuit(platform().getFrameCount(), false));
    EXPECT_NE(Global::mainView, nullptr);
}

// How the player answers the purchase question, and whether that pays.
struct PurchaseAnswer {
    const char* name;
    const char* button;  // clicked, or "" for a key
    SDL_Keycode key;
    bool paid;
};

class PurchaseQuestionTest : public HostQuestionTest, public ::testing::WithParamInterface<PurchaseAnswer> {};

TEST_P(PurchaseQuestionTest, TheSandboxPurchaseIsAGameWindowAndItsAnswerTakesEffect) {
    const PurchaseAnswer& answer = GetParam();
    reachQuietMap();
    const FrameImage before = shoot("purchase-question-before");
    std::vector<std::string> results;
    for (const char* name : {"OrderSuccess", "OrderFailed"})
        GameCustomEvent::getInstance()->addEventListener(
            this, name, [&results](const GameEvent& event) { results.push_back(event.name); });
    const int gold = UserData::getInstance()->getGold();

    Pay::order(PopBuyType::Gold, 2, 1, 0);  // 10000 gold
    frames(kQuestionSettles);
    ASSERT_NE(openQuestion(), nullptr) << "the order asks the player";
    EXPECT_EQ(openQuestion()->question().title, "Sandbox purchase");
    if (std::string(answer.name) == "TouchSucceed") expectQuestionOnScreen("purchase-question", before);
    EXPECT_TRUE(results.empty()) << "nothing is decided before the player answers";

    if (*answer.button) {
        clickWidget(answer.button);
    } else {
        pushKey(answer.key);
    }
    frames(30);  // the goods channel runs ten times a second
    for (const char* name : {"OrderSuccess", "OrderFailed"})
        GameCustomEvent::getInstance()->removeEventListener(this, name);
    EXPECT_EQ(openQuestion(), nullptr);
    EXPECT_EQ(results, std::vector<std::string>{answer.paid ? "OrderSuccess" : "OrderFailed"});
    EXPECT_EQ(UserData::getInstance()->getGold(), gold + (answer.paid ? 10000 : 0));
}

INSTANTIATE_TEST_SUITE_P(Answers, PurchaseQuestionTest,
                         ::testing::Values(PurchaseAnswer{"TouchSucceed", "PQ_yesBtn", 0, true},
                                           PurchaseAnswer{"TouchFail", "PQ_noBtn", 0, false},
                                           PurchaseAnswer{"Enter", "", SDLK_RETURN, true},
                                           PurchaseAnswer{"Escape", "", SDLK_ESCAPE, false}),
                         [](const ::testing::TestParamInfo<PurchaseAnswer>& info) {
                             return std::string(info.param.name);
                         });

// A window event of the platform that sends the window away, and the one that brings it back.
struct AwayAndBack {
    const char* name;
    Uint8 away;
    Uint8 back;
};

class BackgroundTest : public HostQuestionTest, public ::testing::WithParamInterface<AwayAndBack> {};

TEST_P(BackgroundTest, AwayPausesTheGameAndSavesTheProfileBackGoesOn) {
    const AwayAndBack& events = GetParam();
    ASSERT_TRUE(runUntil([] { return Global::mainView != nullptr; }));
    UserData::getInstance()->addGold(555);
    const int gold = UserData::getInstance()->getGold();
    ASSERT_NE(goldInFile(readFile(_profile.file("user.xml"))), gold) << "not saved yet";
    HeadlessAudio* audio = AudioEngine::headless();
    ASSERT_NE(audio, nullptr);
    audio->clearRecords();

    pushWindowEvent(events.away);
    frames(1);
    EXPECT_TRUE(platform().isInBackground());
    EXPECT_EQ(goldInFile(readFile(_profile.file("user.xml"))), gold) << "going away saved the profile";
    EXPECT_FALSE(Director::getInstance()->isAnimating()) << "the game is paused";
    ASSERT_FALSE(audio->records().empty());
    EXPECT_EQ(audio->records().back().op, AudioRecord::Op::PauseAll) << "the music stops";
    const uint64_t gameFrames = Director::getInstance()->getTotalFrames();
    const uint64_t windowFrames = platform().getFrameCount();
    frames(5);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), gameFrames) << "no time passes while away";
    EXPECT_EQ(platform().getFrameCount(), windowFrames);

    pushWindowEvent(events.back);
    frames(3);
    EXPECT_FALSE(platform().isInBackground());
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(audio->records().back().op, AudioRecord::Op::ResumeAll);
    EXPECT_GT(Director::getInstance()->getTotalFrames(), gameFrames) << "the game goes on";
}

INSTANTIATE_TEST_SUITE_P(
    WindowEvents, BackgroundTest,
    ::testing::Values(AwayAndBack{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                      AwayAndBack{"Hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                      AwayAndBack{"Unfocused", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}),
    [](const ::testing::TestParamInfo<AwayAndBack>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktoptest
