#pragma once
// WindowTest: a running scene with the shipped Resources and the game's search paths, a fresh
// profile, no open windows and no scene roots; the windows registered by a test are forgotten
// afterwards. Header only: the ui and scene suites share it.

#include <string>
#include <vector>

#include "app/game_globals.h"
#include "foundation/global.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "support/engine_test.h"
#include "support/fake_host.h"
#include "support/profile_sandbox.h"
#include "ui/public_pop_win.h"

namespace testsupport {

class WindowTest : public EngineTest {
protected:
    void SetUp() override {
        resetGameGlobals();
        EngineTest::SetUp();
        auto& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
        files.setSearchPaths({"pellmoorUI", "export", "export/item", "export/prop", "export/hp",
                              "export/dialog", "export/walkon", "export/enemy", "export/enemyitem",
                              "export/checkpoint", "popWin/strengthen"});
        sandbox.profile();
    }

    void TearDown() override {
        resetGameGlobals();
        EngineTest::TearDown();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance().resetForTests();
    }

    // Plays of a sound file ("sound/openwin") recorded since the test began.
    int plays(const std::string& file) {
        int n = 0;
        for (const std::string& played : sandbox.audio().playedFiles())
            n += played.rfind(file, 0) == 0 ? 1 : 0;
        return n;
    }

    int eventCount(const std::string& name) const {
        int n = 0;
        for (const auto& event : sandbox.events()) n += event.first == name ? 1 : 0;
        return n;
    }

    // Centre of a node in design (world) points.
    static engine::Vec2 worldCentre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    ProfileSandbox sandbox;
    FakeHostScope hostScope;
};

}  // namespace testsupport
