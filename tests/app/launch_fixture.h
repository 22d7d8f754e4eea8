#pragma once
// LaunchTest: the game started as a front end starts it - a GameApplication launched over the
// shipped Resources with a fresh profile, clock and host - and taken down at the end of the test
// (or earlier by the test itself). Header only.

#include <gtest/gtest.h>

#include <memory>

#include "app/game_application.h"
#include "app/game_globals.h"
#include "foundation/global.h"
#include "app/loading.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "support/director_helpers.h"
#include "support/fake_host.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"
#include "ui/public_pop_win.h"

namespace testsupport {

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameGlobals();
        // A fresh cache: every image loads again, and no load of an earlier test is left waiting
        // for a completion that the Director's reset dropped.
        engine::TextureCache::destroyInstance();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.resetForTests();
        files.setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
        files.setWritablePath(sandbox.dir.path());
    }

    void TearDown() override {
        app.reset();
        resetGameGlobals();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::getInstance().resetForTests();
    }

    // Launches a new application; the loading scene is running afterwards.
    void launch(GameApplication::ViewFactory factory = {}) {
        app = std::make_unique<GameApplication>(std::move(factory));
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    Loading* loading() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<Loading*>(child)) return layer;
        return nullptr;
    }

    // Frames until every preloaded image is in (the cache serves a few a frame).
    bool waitForImages() {
        return runUntil([this] { return loading() && loading()->getLoaded() == loading()->getTotal(); },
                        600.0);
    }

    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    int hostCalls(const char* method) { return static_cast<int>(host.host().argsOf(method).size()); }

    ProfileSandbox sandbox;
    FakeHostScope host;
    LogCapture logs;
    std::unique_ptr<GameApplication> app;
};

}  // namespace testsupport
