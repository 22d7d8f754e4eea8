// The pellmoor executable. Where a display is present it opens the game's window; without one
// (or with "--headless") it plays the game headless from launch through the world map into
// level 1 and back; "--level N" plays one level headless from its start window to its result,
// printing what happened; "--engine-demo" runs the engine's own demonstration: nodes running
// actions for three simulated seconds. "--help" lists the options. Before any game starts the
// Resources folder and the profile's folder are checked (run_folders.h); the window keeps its
// profile in the desktop's data folder, headless runs use a throwaway one unless one is named.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_game.h"
#include "desktop_options.h"
#include "game_run.h"
#include "headless_journey.h"
#include "headless_level.h"
#include "run_folders.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/scene.h"
#ifdef PELLMOOR_HAVE_SDL
#include "engine/sdl_platform.h"
#endif

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFrames = 180;  // three seconds

double now() {
    return static_cast<double>(Director::getInstance()->getTotalFrames()) / 60.0;
}

void report(const std::string& what) {
    std::printf("t=%.3f s  %s\n", now(), what.c_str());
}

std::string at(const Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}

// Builds the demo scene. The scheduled tick keeps the ticks pointer, so the counter must outlive
// the scene.
Scene* buildScene(int* ticks) {
    Scene* scene = Scene::create();

    // A piece slides one cell to the right in 0.12 s, then drops a row and bounces to rest.
    Node* piece = Node::create();
    piece->setName("piece");
    piece->setContentSize(Size(70.f, 70.f));
    piece->setAnchorPoint(Vec2(0.5f, 0.5f));
    piece->setPosition(Vec2(285.f, 500.f));
    scene->addChild(piece, 1);
    // MoveTo names an absolute place and MoveBy an offset: 285 + 70 gives x = 355, then 500 - 70
    // gives y = 430 as the resting place. The callbacks sit between the moves, so each reports the
    // position its predecessor left.
    piece->runAction(Sequence::create(
        MoveTo::create(0.12f, Vec2(355.f, 500.f)),
        CallFuncN::create([](Node* n) { report("piece slid to " + at(n->getPosition())); }),
        EaseBounceOut::create(MoveBy::create(0.4f, Vec2(0.f, -70.f))),
        CallFuncN::create([](Node* n) { report("piece came to rest at " + at(n->getPosition())); })));

    // A banner fades in, stays a second, fades out and removes itself.
    LayerColor* banner = LayerColor::create(Color4B(20, 20, 60, 0), 640.f, 120.f);
    banner->setName("banner");
    banner->setPosition(Vec2(0.f, 800.f));
    scene->addChild(banner, 2);
    // The steps add up to 0.3 + 1 + 0.3 = 1.6 s, well inside the three seconds of the demo, so the
    // final report can tell whether the banner removed itself.
    banner->runAction(Sequence::create(
        FadeTo::create(0.3f, 200), CallFunc::create([] { report("banner shown"); }), DelayTime::create(1.f),
        FadeOut::create(0.3f), CallFunc::create([] { report("banner faded out; removing it"); }),
        RemoveSelf::create()));

    // A spinner turns forever, one turn a second.
    Node* spinner = Node::create();
    spinner->setName("spinner");
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));

    // A 0.05 s tick, like the board loop.
    scene->schedule(
        [ticks](float) {
            // Every twentieth tick is printed, which at 0.05 s a tick is about one line a second.
            if (++*ticks % 20 == 0) report("tick " + std::to_string(*ticks));
        },
        0.05f, "tick");
    return scene;
}

}  // namespace

// Runs the demo scene for a fixed number of frames and prints where it ended. The frame and design
// sizes differ a little in shape (540/960 = 0.5625, 640/1136 = 0.5634), which is why the visible
// area is printed along with them.
int runEngineDemo() {
    Director* director = Director::getInstance();
    director->setFrameSize(540.f, 960.f);
    director->setDesignResolutionSize(640.f, 1136.f, ResolutionPolicy::NO_BORDER);
    director->setAnimationInterval(1.0 / 60.0);
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    std::printf(
        "Pellmoor engine demo: frame 540 x 960, design 640 x 1136 (no border), visible %.1f x %.1f at (%.1f, "
        "%.1f)\n",
        visible.width, visible.height, origin.x, origin.y);

    int ticks = 0;
    director->runWithScene(buildScene(&ticks));
    // Each frame is told that exactly 1/60 s has passed, so the 180 frames cover three simulated
    // seconds without waiting for them.
    for (int i = 0; i < kFrames; ++i) director->mainLoop(kFrame);

    Scene* scene = director->getRunningScene();
    const Node* spinner = scene->getChildByName("spinner");
    // Adding 0.5 before the cast rounds the angle to the nearest degree instead of cutting it off.
    report("spinner at " + std::to_string(static_cast<int>(spinner->getRotation() + 0.5f)) + " degrees, " +
           std::to_string(ticks) + " ticks, banner " +
           (scene->getChildByName("banner") ? "still there" : "gone"));
    // The scene's tick writes to the local counter, so the director is reset before this function
    // returns.
    director->reset();
    return 0;
}

namespace {

// True when touches are replayed, recorded or made by the robot; any one of the three is enough.
bool steadyRunAsked(const CommandLine& line) {
    const DesktopGameOptions& d = line.desktop;
    return !d.replayFile.empty() || !d.recordFile.empty() || d.robot;
}

int playHeadless(const CommandLine& line, const ProfileFolder& profile) {
    const HeadlessLevelOptions& options = line.level;
    if (!line.levelAsked && steadyRunAsked(line)) {
        std::printf("Pellmoor: profile folder %s (%s)\n", options.writable.c_str(), profile.kind().c_str());
        return playHeadlessRun(line.desktop);
    }
    if (!line.levelAsked) {
        // The whole loop: launch, the loading screen, the map, level 1 and back to the map.
        HeadlessJourneyOptions journey;
        journey.seed = options.seed;
        journey.resources = options.resources;
        journey.writable = options.writable;
        std::printf("Pellmoor: launch to the map, level 1 and back, headless (seed %llu), profile folder %s (%s)\n",
                    static_cast<unsigned long long>(journey.seed), journey.writable.c_str(),
                    profile.kind().c_str());
        return playHeadlessJourney(journey);
    }
    std::printf("Pellmoor: level %d played headless (seed %llu), profile folder %s (%s)\n", options.level,
                static_cast<unsigned long long>(options.seed), options.writable.c_str(), profile.kind().c_str());
    return playHeadlessLevel(options);
}

// Why there is no window this time, or "" when one can open.
std::string reasonForHeadless(const CommandLine& line) {
    // The first reason that applies is given, so with both --headless and --level the text names
    // --headless.
    if (line.headless) return "--headless was given";
    if (line.levelAsked) return "--level plays headless";
#ifdef PELLMOOR_HAVE_SDL
    // Without an X or Wayland display SDL may still find a driver that draws nowhere; a
    // driver named in SDL_VIDEODRIVER is taken as asked for.
    const bool displayNamed =
        std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
    // SDL is asked only when one of the variables is set. A variable alone is not enough, as the
    // display it names may not answer.
    if (!displayNamed || !engine::sdl::SdlPlatform::displayAvailable()) return "no display is reachable";
    return "";
#else
    return "this build has no SDL front end";
#endif
}

// Diagnostic lines reach stderr only when asked for; the profile's log file keeps them all.
void setUpLog(const CommandLine& line) {
    const char* asked = std::getenv("PELLMOOR_LOG");
    const LogLevel plain = parseLogLevel(asked ? asked : "", LogLevel::Info);
    setStderrLevel(line.verbose ? LogLevel::Debug : plain);
    setLogFile(line.level.writable + "pellmoor.log");
}

// Errors go to stderr, one line each, and the process ends with 2 (a bad start).
int refuse(const std::string& what, bool hint = false) {
    std::fprintf(stderr, "pellmoor: %s\n", what.c_str());
    if (hint) std::fprintf(stderr, "pellmoor: see pellmoor --help for the options\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine defaults;
    defaults.level.resources = std::string(PELLMOOR_RESOURCES_DIR) + "/";
    defaults.desktop.dialogAnswer = DesktopDialogs::answerFromEnvironment(DesktopDialogs::Answer::Ask);
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), defaults);
    if (!parsed.ok()) return refuse(parsed.error, true);
    CommandLine line = parsed.line;
    if (line.help) {
        std::printf("%s", commandLineUsage());
        return 0;
    }
    if (line.engineDemo) return runEngineDemo();
    const std::string missing = describeMissingResources(line.level.resources);
    if (!missing.empty()) return refuse(missing);

    const std::string reason = reasonForHeadless(line);
    ProfileFolder profile;
    if (!profile.open(line.profileChoice, line.profile, !reason.empty())) {
        std::fprintf(stderr, "pellmoor: %s\n", profile.error().c_str());
        return line.profileChoice == ProfileChoice::Named ? 2 : 1;
    }
    // Everything the game and the host write (the profile, the sandbox's statistics) goes there.
    engine::FileUtils::getInstance().setWritablePath(profile.path());
    line.level.writable = profile.path();
    line.desktop.writable = profile.path();
    setUpLog(line);
    if (!reason.empty()) {
        if (!line.levelAsked && !steadyRunAsked(line))
            std::printf("Pellmoor: no window (%s); playing the headless journey\n", reason.c_str());
        return playHeadless(line, profile);
    }
#ifdef PELLMOOR_HAVE_SDL
    std::printf("Pellmoor: profile folder %s (%s)\n", profile.path().c_str(), profile.kind().c_str());
    return playDesktopGame(line.desktop);
#else
    return playHeadless(line, profile);
#endif
}
