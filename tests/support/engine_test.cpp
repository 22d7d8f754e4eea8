/*
 * Resets the Director on both sides of a test. The temporary folder is set before the scene runs,
 * and TearDown only forgets the scene pointer, which it does not own.
 */
#include "support/engine_test.h"

#include "engine/director.h"
#include "engine/file_utils.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::FileUtils::getInstance().setWritablePath(_writableDir.path());
    _scene = engine::Scene::create();
    director->runWithScene(_scene);
}

void EngineTest::TearDown() {
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance().setWritablePath("");
    _scene = nullptr;
}

}  // namespace testsupport
