// One rendered frame in the SDL renderer, of two scenes: the game's own battle scene in the middle
// of level 1 (reached by replaying the recorded level 1 from launch, tests/desktop/data/), and a
// busy battle-like scene built here: the board and its 64 pieces (atlas frames, shadows), 24
// enemies with hit-point bars, labels, rich text, a radial cooldown, a window, particles and a
// tutorial mask with three holes. Each iteration is Director::mainLoop (scheduler, drawing) and a
// one-pixel read that waits for the GPU to finish, then present. The label names the renderer
// (opengl is Mesa's, software SDL's own). The argument is batching: 0 draws every piece on its
// own and blends everything (the plain way), 1 merges runs and leaves out what is covered.
// Counters: draw calls, pieces drawn and left out, and overdraw (pixels filled / the window's).
// Needs a display: run under `xvfb-run -a`; for Mesa's software OpenGL on one core:
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a taskset -c 3 build-release/bench/bench_sdl_frame

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "foundation/global.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/rich_text.h"
#include "engine/scale9_sprite.h"
#include "engine/scene.h"
#include "engine/sdl_platform.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "game_run.h"

namespace {

using namespace engine;

// Fills the scene from back to front in the 640 x 1136 design space that renderFrames sets. Image
// paths are relative to the search path, which must be set first.
void buildBattle(Scene* scene) {
    scene->addChild(LayerColor::create(Color4B(40, 60, 90, 255)));
    Sprite* board = Sprite::create("UItex/board/board_bg.png");
    board->setPosition(320.f, 436.f);
    scene->addChild(board);
    // The frames must be in the cache before the loop below asks for pieces by frame name; ids 1
    // to 5 cover every id it computes.
    for (int id = 1; id <= 5; ++id)
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/item_" + std::to_string(id) + ".plist");
    for (int cell = 0; cell < 64; ++cell) {
        const int row = cell / 8, col = cell % 8;
        // Row 0 is at the top, and y falls as the row grows: cell 0 lies at (68, 688) and cell 63
        // at (572, 184). The middle of the two is (320, 436), where the board picture stands.
        const Vec2 at(68.f + 72.f * static_cast<float>(col), 688.f - 72.f * static_cast<float>(row));
        Sprite* grid = Sprite::create("res/grid.png");
        grid->setPosition(at);
        scene->addChild(grid);
        Sprite* shadow = Sprite::create("res/shadow.png");
        shadow->setPosition(at + Vec2(0.f, -26.f));
        scene->addChild(shadow);
        // The id moves on by 2 (mod 5) along a row and by 3 down a column, so direct neighbours
        // always differ and take their frames from different plists. Cell 9 (row 1, column 1)
        // gives 10 % 5 + 1 = 1 and picture 9 % 4 + 1 = 2, so item_1_2.png.
        const int id = (row * 3 + col * 7) % 5 + 1;
        Sprite* piece = Sprite::createWithSpriteFrameName("item_" + std::to_string(id) + "_" +
                                                          std::to_string(cell % 4 + 1) + ".png");
        piece->setPosition(at);
        scene->addChild(piece);
    }
    for (int cell = 0; cell < 24; ++cell) {
        // Three rows of eight on the board's column spacing, at y 1000, 928 and 856, clear of the
        // top board row at 688.
        const Vec2 at(68.f + 72.f * static_cast<float>(cell % 8),
                      1000.f - 72.f * static_cast<float>(cell / 8));
        Sprite* enemy =
            Sprite::create("export/enemyitem/enemy/enemy_" + std::to_string(cell % 5 + 1) + ".png");
        enemy->setPosition(at);
        scene->addChild(enemy);
        ProgressTimer* hp = ProgressTimer::create(Sprite::create("res/hpBar_1.png"));
        hp->setType(ProgressTimer::Type::BAR);
        // Only the height follows the percentage, and the midpoint's y of 0 makes the bar fill
        // from the bottom. The values run from 40 to 86, so every bar is drawn partly filled.
        hp->setBarChangeRate(Vec2(0.f, 1.f));
        hp->setMidpoint(Vec2(1.f, 0.f));
        hp->setPercentage(static_cast<float>(40 + cell * 2));
        hp->setPosition(at + Vec2(-28.f, 0.f));
        scene->addChild(hp);
    }
    Label* score = Label::createWithBMFont("pellmoorUI/images/fnt/num10.fnt", "123450");
    score->setPosition(320.f, 1090.f);
    scene->addChild(score);
    Label* moves = Label::createWithTTF("Moves 17", "", 30.f);
    moves->setPosition(540.f, 1090.f);
    scene->addChild(moves);
    RichText* tip = RichText::create();
    tip->pushBackElement(RichElementText::create(1, Color3B(255, 255, 255), 255, "Clear ", "", 26.f));
    tip->pushBackElement(RichElementText::create(2, Color3B(255, 200, 60), 255, "three in a row", "", 26.f));
    tip->setPosition(Vec2(320.f, 80.f));
    scene->addChild(tip);
    ProgressTimer* cooldown = ProgressTimer::create(Sprite::create("UItex/prop/prop_1.png"));
    cooldown->setPercentage(65.f);
    cooldown->setPosition(80.f, 80.f);
    scene->addChild(cooldown);
    // The inner 60 x 60 region, 30 in from the left and top, stretches to reach the 300 x 120 size
    // while the corners keep theirs.
    Scale9Sprite* window = Scale9Sprite::create("pellmoorUI/images/kit/window_frame.png", Rect::ZERO,
                                                Rect(30.f, 30.f, 60.f, 60.f));
    window->setPreferredSize(Size(300.f, 120.f));
    window->setPosition(480.f, 200.f);
    scene->addChild(window);
    ParticleSystem* sparks = ParticleSystem::createWithTotalParticles(80);
    // Emission without an end keeps the particles coming however many iterations the benchmark
    // runs.
    sparks->setDuration(ParticleSystem::DURATION_INFINITY);
    sparks->setPosition(320.f, 600.f);
    scene->addChild(sparks);
    // The first hole spans x 32 to 248 and y 580 to 652, exactly the first three cells of row 1 at
    // 72 units each. The last one is centred on the moves label at (540, 1090).
    DrawNode* holes = DrawNode::create();
    holes->drawSolidRect(Vec2(32.f, 580.f), Vec2(248.f, 652.f), Color4F::WHITE);
    holes->drawSolidCircle(Vec2(400.f, 300.f), 60.f, 0.f, 40, Color4F::WHITE);
    holes->drawSolidRect(Vec2(450.f, 1050.f), Vec2(630.f, 1130.f), Color4F::WHITE);
    // The shapes are the stencil and are not drawn themselves. Inverted, the dark layer covers
    // everything outside them, and order 50 puts it over the rest of the scene.
    ClippingNode* mask = ClippingNode::create(holes);
    mask->setInverted(true);
    mask->addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
    scene->addChild(mask, 50);
}

void reportFrame(benchmark::State& state, const sdl::SdlRenderer& renderer) {
    const sdl::FrameStats& stats = renderer.getLastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["hidden"] = stats.hiddenQuads;
    state.counters["trimmed"] = stats.trimmedQuads;
    state.counters["insides"] = stats.unblendedInsides;
    state.counters["cached"] = stats.cachedQuads;
    state.counters["overdraw"] = renderer.lastOverdraw();
}

void renderFrames(benchmark::State& state, const char* driver) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display; run under xvfb-run -a");
        return;
    }
    Director* director = Director::getInstance();
    director->reset();
    director->setDesignResolutionSize(640.f, 1136.f, ResolutionPolicy::NO_BORDER);
    FileUtils::getInstance().setSearchPaths({std::string(PELLMOOR_RESOURCES_DIR) + "/"});
    sdl::DesktopOptions options;
    options.hidden = true;
    options.audio = false;
    options.renderDriver = driver;
    options.paceToWallClock = false;
    sdl::SdlPlatform platform;
    if (!platform.init(options)) {
        state.SkipWithError("the SDL window could not be opened");
        return;
    }
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    buildBattle(scene);
    sdl::SdlRenderer* renderer = platform.renderer();
    renderer->setBatching(state.range(0) != 0);
    uint8_t pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    for (int i = 0; i < 3; ++i) director->mainLoop(1.f / 60.f);  // uploads happen here, not in the timing
    for (auto _ : state) {
        director->mainLoop(1.f / 60.f);
        SDL_RenderReadPixels(renderer->getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        renderer->present();
    }
    reportFrame(state, *renderer);
    state.counters["mask_stencils"] = renderer->getLastFrameStats().maskStencils;
    state.SetLabel(renderer->getDriverName() +
                   (renderer->masksOnGpu() ? ", masks on the GPU" : ", masks on the CPU"));
    platform.shutdown();
    director->reset();
}

// Frames of the recorded level 1 replayed before the timing: the battle runs, the guided swaps
// are done and the bot's swaps are under way.
constexpr uint64_t kIntoTheBattle = 300;

void renderGameFrames(benchmark::State& state, const char* driver) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display; run under xvfb-run -a");
        return;
    }
    Director* director = Director::getInstance();
    director->reset();
    setLogSink([](const std::string&) {});
    sdl::DesktopOptions options;
    options.hidden = true;
    options.audio = false;
    options.renderDriver = driver;
    options.paceToWallClock = false;
    sdl::SdlPlatform platform;
    if (!platform.init(options)) {
        state.SkipWithError("the SDL window could not be opened");
        return;
    }
    std::string profile = (std::filesystem::temp_directory_path() / "pellmoor-bench-XXXXXX").string();
    if (!mkdtemp(profile.data())) {
        state.SkipWithError("no folder for the profile");
        return;
    }
    DesktopGameOptions game;
    game.resources = PELLMOOR_RESOURCES_DIR;
    game.writable = profile + "/";
    game.replayFile = std::string(PELLMOOR_SOURCE_DIR) + "/tests/desktop/data/level1_from_launch.trace";
    GameRun run(game);
    uint64_t frame = 0;
    auto oneFrame = [&] {
        run.beforeFrame(++frame);
        director->mainLoop(1.f / 60.f);
        run.afterFrame(frame);
    };
    if (run.loadReplay() && run.launch(sdl::makeImageDecoder(), "benchmark")) {
        uint64_t ready = 0;
        while (frame < 3000 && (ready == 0 || frame < ready + kIntoTheBattle)) {
            oneFrame();
            // Shown like every frame of the game, so that no drawing waits in SDL's queue.
            if (sdl::SdlRenderer* renderer = platform.renderer()) renderer->present();
            for (const Milestone& m : run.milestones())
                if (m.what == "the board takes moves") ready = m.frame;
        }
    }
    if (!Global::boardView) {
        state.SkipWithError("the replay of level 1 did not reach the battle");
    } else {
        sdl::SdlRenderer* renderer = platform.renderer();
        renderer->setBatching(state.range(0) != 0);
        uint8_t pixel[4];
        const SDL_Rect one{0, 0, 1, 1};
        for (auto _ : state) {
            oneFrame();
            SDL_RenderReadPixels(renderer->getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
            renderer->present();
        }
        reportFrame(state, *renderer);
        state.SetLabel(renderer->getDriverName() + ", level 1 from frame " +
                       std::to_string(frame - state.iterations()));
    }
    run.stop(frame);
    platform.shutdown();
    director->reset();
    setLogSink({});
    std::filesystem::remove_all(profile);
}

// BENCHMARK registers a function that takes only the state, so each driver gets a thin wrapper
// that fixes the second argument.
void BM_GameBattleFrameDefaultDriver(benchmark::State& state) {
    renderGameFrames(state, "");
}
void BM_GameBattleFrameSoftwareDriver(benchmark::State& state) {
    renderGameFrames(state, "software");
}

void BM_BattleFrameDefaultDriver(benchmark::State& state) {
    renderFrames(state, "");
}
void BM_BattleFrameSoftwareDriver(benchmark::State& state) {
    renderFrames(state, "software");
}

}  // namespace

BENCHMARK(BM_GameBattleFrameDefaultDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameBattleFrameSoftwareDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameDefaultDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameSoftwareDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
