// The pellmoor executable. Where a display is present it opens the game's window; without one
// (or with "--headless") it plays the game headless from launch through the world map into
// level 1 and back; "--level N" plays one chapter-1 level headless from its start window to its
// result, printing what happened; "--engine-demo" runs the engine's own demonstration: nodes
// running actions for three simulated seconds. "--help" lists the options.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "desktop_game.h"
#include "game_run.h"
#include "headless_journey.h"
#include "headless_level.h"

#include "engine/action.h"
#include "engine/director.h"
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

Scene* buildScene(int* ticks) {
    Scene* scene = Scene::create();

    // A piece slides one cell to the right in 0.12 s, then drops a row and bounces to rest.
    Node* piece = Node::create();
    piece->setName("piece");
    piece->setContentSize(Size(70.f, 70.f));
    piece->setAnchorPoint(Vec2(0.5f, 0.5f));
    piece->setPosition(Vec2(285.f, 500.f));
    scene->addChild(piece, 1);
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
            if (++*ticks % 20 == 0) report("tick " + std::to_string(*ticks));
        },
        0.05f, "tick");
    return scene;
}

}  // namespace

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
    for (int i = 0; i < kFrames; ++i) director->mainLoop(kFrame);

    Scene* scene = director->getRunningScene();
    const Node* spinner = scene->getChildByName("spinner");
    report("spinner at " + std::to_string(static_cast<int>(spinner->getRotation() + 0.5f)) + " degrees, " +
           std::to_string(ticks) + " ticks, banner " +
           (scene->getChildByName("banner") ? "still there" : "gone"));
    director->reset();
    return 0;
}

namespace {

constexpr const char* kUsage =
    "usage: pellmoor [options]\n"
    "  --data DIR              the Resources folder (default: the source tree's)\n"
    "  --profile DIR           the writable folder of the profile (default: a fresh one under /tmp)\n"
    "  --seed N                the board's random seed (default 1)\n"
    "  --headless              play the headless journey even where a window could open\n"
    "  --level N               play chapter-1 level N (1..10) headless\n"
    "  --screenshot-at F:FILE  write frame F of the window as a PNG (repeatable)\n"
    "  --quit-at F             close the window after frame F (the profile is saved)\n"
    "  --replay TRACE          feed the touches of a trace, frames counted from launch\n"
    "  --record TRACE          write the run's touches as a trace when it ends, frames from launch\n"
    "  --robot                 a robot plays level 1 from launch to the victory window (record it)\n"
    "                          replaying, recording and the robot make a steady run: the same\n"
    "                          touches give the same game, in the window and with --headless\n"
    "  --unpaced               run the window's frames back to back instead of 60 per second\n"
    "  --hidden                draw without showing the window (screenshots still work)\n"
    "  --render-driver NAME    SDL's renderer: software, opengl, opengles2 (default: SDL's choice)\n"
    "  --dialog-answer WORD    yes, no or ask (default ask, or PELLMOOR_DIALOG_ANSWER): how the\n"
    "                          purchase and exit dialogs are answered\n"
    "  --verbose               the game's diagnostic lines on stderr too (or PELLMOOR_LOG=debug);\n"
    "                          they are always kept in pellmoor.log in the profile folder\n"
    "  --engine-demo           the engine's own demonstration\n";

struct CommandLine {
    HeadlessLevelOptions level;
    DesktopGameOptions desktop;
    bool levelAsked = false;
    bool headless = false;
    bool engineDemo = false;
    bool help = false;
    bool verbose = false;
};

// A fresh folder for the profile of one run.
std::string freshWritableFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pellmoor-play-XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern + "/";
}

// A folder as the engine wants it: absolute, ending in '/'.
std::string asFolder(std::string path) {
    if (!path.empty() && path[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
    }
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string asFile(const std::string& path) {
    const std::string folder = asFolder(path);
    return folder.empty() ? folder : folder.substr(0, folder.size() - 1);
}

bool parseNumber(const char* text, uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text && *end == '\0';
}

// False (with a message) on an unknown option or a bad value.
bool parseCommandLine(int argc, char** argv, CommandLine& line) {
    line.level.resources = PELLMOOR_RESOURCES_DIR;
    line.desktop.dialogAnswer = DesktopDialogs::answerFromEnvironment(DesktopDialogs::Answer::Ask);
    std::string profile;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        uint64_t number = 0;
        bool ok = true;
        bool takesValue = true;
        if (option == "--engine-demo") {
            line.engineDemo = true;
            takesValue = false;
        } else if (option == "--help" || option == "-h") {
            line.help = true;
            takesValue = false;
        } else if (option == "--headless") {
            line.headless = true;
            takesValue = false;
        } else if (option == "--unpaced") {
            line.desktop.paced = false;
            takesValue = false;
        } else if (option == "--robot") {
            line.desktop.robot = true;
            takesValue = false;
        } else if (option == "--hidden") {
            line.desktop.hidden = true;
            takesValue = false;
        } else if (option == "--verbose") {
            line.verbose = true;
            takesValue = false;
        } else if (!value) {
            std::printf("pellmoor: %s needs a value (or is unknown)\n%s", option.c_str(), kUsage);
            return false;
        } else if (option == "--level") {
            ok = parseNumber(value, number) && number >= 1 && number <= 10;
            line.level.level = static_cast<int>(number);
            line.levelAsked = true;
        } else if (option == "--seed") {
            ok = parseNumber(value, number);
            line.level.seed = number;
        } else if (option == "--data") {
            line.level.resources = asFolder(value);
        } else if (option == "--profile") {
            profile = asFolder(value);
        } else if (option == "--screenshot-at") {
            Screenshot shot;
            ok = parseScreenshot(value, shot);
            shot.file = asFile(shot.file);
            line.desktop.screenshots.push_back(shot);
        } else if (option == "--quit-at") {
            ok = parseNumber(value, number) && number > 0;
            line.desktop.quitAt = number;
        } else if (option == "--replay") {
            line.desktop.replayFile = asFile(value);
        } else if (option == "--record") {
            line.desktop.recordFile = asFile(value);
        } else if (option == "--render-driver") {
            line.desktop.renderDriver = value;
        } else if (option == "--dialog-answer") {
            ok = DesktopDialogs::parseAnswer(value, line.desktop.dialogAnswer);
        } else {
            std::printf("pellmoor: unknown option %s\n%s", option.c_str(), kUsage);
            return false;
        }
        if (!ok) {
            std::printf("pellmoor: bad value \"%s\" for %s\n%s", value, option.c_str(), kUsage);
            return false;
        }
        if (takesValue) ++i;
    }
    if (profile.empty()) {
        profile = freshWritableFolder();
    } else if (mkdir(profile.c_str(), 0755) != 0 && errno != EEXIST) {
        std::printf("pellmoor: cannot make the profile folder %s: %s\n", profile.c_str(),
                    std::strerror(errno));
        return false;
    }
    line.level.writable = profile;
    line.desktop.resources = line.level.resources;
    line.desktop.writable = profile;
    line.desktop.seed = line.level.seed;
    return true;
}

bool steadyRunAsked(const CommandLine& line) {
    const DesktopGameOptions& d = line.desktop;
    return !d.replayFile.empty() || !d.recordFile.empty() || d.robot;
}

int playHeadless(const CommandLine& line) {
    const HeadlessLevelOptions& options = line.level;
    if (!line.levelAsked && steadyRunAsked(line)) return playHeadlessRun(line.desktop);
    if (!line.levelAsked) {
        // The whole loop: launch, the loading screen, the map, level 1 and back to the map.
        HeadlessJourneyOptions journey;
        journey.seed = options.seed;
        journey.resources = options.resources;
        journey.writable = options.writable;
        std::printf("Pellmoor: launch to the map, level 1 and back, headless (seed %llu), profile in %s\n",
                    static_cast<unsigned long long>(journey.seed), journey.writable.c_str());
        return playHeadlessJourney(journey);
    }
    std::printf("Pellmoor: level %d played headless (seed %llu), profile in %s\n", options.level,
                static_cast<unsigned long long>(options.seed), options.writable.c_str());
    return playHeadlessLevel(options);
}

// Why there is no window this time, or "" when one can open.
std::string reasonForHeadless(const CommandLine& line) {
    if (line.headless) return "--headless was given";
    if (line.levelAsked) return "--level plays headless";
#ifdef PELLMOOR_HAVE_SDL
    // Without an X or Wayland display SDL may still find a driver that draws nowhere; a
    // driver named in SDL_VIDEODRIVER is taken as asked for.
    const bool displayNamed =
        std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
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

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (!parseCommandLine(argc, argv, line)) return 2;
    if (line.help) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (line.engineDemo) return runEngineDemo();
    if (line.level.writable.empty()) {
        std::printf("pellmoor: no writable folder for the profile\n");
        return 2;
    }
    setUpLog(line);
    const std::string reason = reasonForHeadless(line);
    if (!reason.empty()) {
        if (!line.levelAsked && !steadyRunAsked(line))
            std::printf("Pellmoor: no window (%s); playing the headless journey\n", reason.c_str());
        return playHeadless(line);
    }
#ifdef PELLMOOR_HAVE_SDL
    return playDesktopGame(line.desktop);
#else
    return playHeadless(line);
#endif
}
