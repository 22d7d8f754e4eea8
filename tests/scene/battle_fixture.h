#pragma once
// BattleTest: a level played through the real battle scene, from Global::changeScene(2), with
// real drags on the puzzle board and simulated time. The world map is a plain scene of tag 1
// (the test stands in for the world map's own scene).

#include <algorithm>
#include <functional>
#include <string>

#include "board/random.h"
#include "engine/scene.h"
#include "robot/auto_player.h"
#include "scene/board_view.h"
#include "scene/target_pop_win.h"
#include "support/director_helpers.h"
#include "ui/public_pop_win.h"
#include "ui/window_fixture.h"
#include "scene/dialogue_layer.h"

class Board;

namespace testsupport {

class BattleTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Global::setWorldMapBuilder([](int) {
            engine::Scene* map = engine::Scene::create();
            map->setTag(1);
            return map;
        });
    }

    // Starts a level as the start window does and lets the scene enter.
    BoardView* startLevel(int levelId, uint64_t seed = 7) {
        seedRandom(seed);
        Global::setCurrMapId(levelId);
        Global::changeScene(2, 0);
        advanceFrames(1);
        return Global::boardView;
    }

    Board* board() const { return Global::boardView ? Global::boardView->getMapBoard() : nullptr; }

    // The open window of a class, newest first; null when none.
    template <class T>
    T* openWin() const {
        return PublicPopWin::newestOf<T>();
    }

    // The in-level dialogue on the battle scene, or null.
    DialogueLayer* dialogueLayer() const {
        if (!Global::boardView) return nullptr;
        for (engine::Node* child : Global::boardView->getChildren())
            if (auto* layer = dynamic_cast<DialogueLayer*>(child)) return layer;
        return nullptr;
    }

    // Lets the robot player act (dialogue, tutorial, awards) but make no move until cond holds.
    bool runWithoutMoves(const std::function<bool()>& cond, double limitSeconds) {
        const int frames = static_cast<int>(limitSeconds * 60.0);
        for (int f = 0; f < frames; ++f) {
            if (cond()) return true;
            if (dialogueLayer() && f % 6 == 0) {
                tap(engine::Vec2(320.f, 1000.f));
            } else {
                advanceFrames(1);
            }
        }
        return cond();
    }

    // Through any dialogue until the target window is open.
    bool waitForTargetWindow(double limitSeconds = 20.0) {
        return runWithoutMoves([this] { return openWin<TargetPopWin>() != nullptr; }, limitSeconds);
    }

    // Until the target window has closed and the board takes touches.
    bool waitUntilPlayable(double limitSeconds = 20.0) {
        return runWithoutMoves([this] { return player.isPlayable(); }, limitSeconds);
    }

    bool isPlayable() const { return player.isPlayable(); }
    bool dragAMove() { return player.dragAMove(); }

    // The robot player plays (moves, tutorial, dialogue, win overlay, awards) until pred holds.
    template <class Pred>
    bool playUntil(Pred pred, double limitSeconds = 300.0) {
        const int steps = static_cast<int>(limitSeconds * 60.0);
        for (int i = 0; i < steps; ++i) {
            if (pred()) return true;
            player.step();
        }
        return pred();
    }

    AutoPlayer player;
};

}  // namespace testsupport
