#pragma once
// ContentTest: an EngineTest whose content comes from tests/fixtures/layouts/ and from a
// scratch folder that a test fills (looked up first), with empty texture and frame caches.

#include <string>

#include "engine/file_utils.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace testsupport {

class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clearCaches();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(PELLMOOR_FIXTURES_DIR "/layouts/");
        files.setSearchPaths({content.path()});
    }
    void TearDown() override {
        EngineTest::TearDown();
        clearCaches();
        engine::FileUtils::getInstance().resetForTests();
    }
    static void clearCaches() {
        engine::TextureCache::getInstance().removeAllTextures();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    // A file under the scratch folder, found by its relative name.
    void write(const std::string& name, const std::string& text) const { content.write(name, text); }

    // A PNG that is only a header: enough for the texture cache to know its size.
    void writePng(const std::string& name, int width, int height) const {
        std::string png("\x89PNG\r\n\x1a\n", 8);
        const auto be32 = [&png](uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                png.push_back(static_cast<char>((v >> shift) & 0xFF));
        };
        be32(13);
        png += "IHDR";
        be32(static_cast<uint32_t>(width));
        be32(static_cast<uint32_t>(height));
        png += std::string("\x08\x06\x00\x00\x00", 5);
        be32(0);  // the CRC is not checked
        content.write(name, png);
    }

    TempDir content;
};

}  // namespace testsupport
