#pragma once
// EngineTest: the fixture every engine-level test starts from. Before and after each test the
// Director is reset (no scene, timers, actions or listeners; autorelease pool drained; default
// 640 x 1136 view), the writable directory is a fresh temporary folder, and a new empty Scene
// runs. Derive from it and build the test's tree under scene().

#include <gtest/gtest.h>

#include "engine/scene.h"
#include "support/director_helpers.h"
#include "support/temp_dir.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return _scene; }  // the running scene (owned by the Director)
    const TempDir& writableDir() const { return _writableDir; }

private:
    TempDir _writableDir;
    engine::Scene* _scene = nullptr;
};

}  // namespace testsupport
