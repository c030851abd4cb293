#pragma once
// Fixture for the texture, sprite, label and renderer tests: a fresh engine (virtual clock, 2208 × 1242), a
// temporary resource root that a test fills (its res/images.json first of all), the committed fixtures of
// tests/platform/engine/data/ and the repository root (for the bundled font) as search paths, and empty
// texture, frame, font and program caches.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/AnimationCache.h"
#include "engine/BMFontConfiguration.h"
#include "engine/FileUtils.h"
#include "engine/GLProgramCache.h"
#include "engine/GLProgramStateCache.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"

namespace visual_test {

inline std::string dataDir() {
    return std::string(QUORLIND_SOURCE_DIR) + "/tests/platform/engine/data/";
}

class VisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetCaches();
        m_harness = std::make_unique<support::EngineHarness>();
        m_dir = std::make_unique<support::TempDir>("quorlind-visual");
        ASSERT_FALSE(m_dir->path().empty());
        engine::FileUtils::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_dir->path());
        files->setWritablePath((*m_dir / "writable").string());
        files->addSearchPath(dataDir());
        files->addSearchPath(QUORLIND_SOURCE_DIR);
    }

    void TearDown() override {
        engine::Renderer::detachFromDirector();
        m_harness.reset();
        resetCaches();
        engine::FileUtils::destroyInstance();
        m_dir.reset();
    }

    static void resetCaches() {
        engine::SpriteFrameCache::destroyInstance();
        engine::AnimationCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::BMFontConfiguration::purgeCache();
        engine::GLProgramStateCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
    }

    // Writes a file under the temporary resource root.
    void write(const std::string& relative, const std::string& content) const {
        const auto path = *m_dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }
    void writeImageSizes(const std::string& json) const { write("res/images.json", json); }
    std::string path(const std::string& relative) const { return (*m_dir / relative).string(); }

    support::EngineHarness& harness() { return *m_harness; }

    std::unique_ptr<support::EngineHarness> m_harness;
    std::unique_ptr<support::TempDir> m_dir;
};

} // namespace visual_test
