#pragma once
// Shared set-up of the data suite: the engine's file utilities rooted in a fresh temporary
// directory (or in the shipped Resources), and clean-up of the registry and auto-released
// records after each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sys.h"
#include "data/formats/level_binary.h"
#include "engine/file_utils.h"
#include "engine/ref.h"
#include "support/temp_dir.h"

namespace datatest {

// Data files are looked up under a temporary directory that the test fills.
class TempDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().resetForTests();
        engine::FileUtils::getInstance().setDefaultResourceRootPath(dir.path());
    }
    void TearDown() override {
        Sys::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance().resetForTests();
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        dir.write(name, std::string(bytes.begin(), bytes.end()));
    }

    testsupport::TempDir dir;
};

// Data files are the shipped ones under Resources/.
class ShippedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().resetForTests();
        engine::FileUtils::getInstance().setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
    }
    void TearDown() override {
        Sys::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance().resetForTests();
    }
};

}  // namespace datatest
