/*
 * Gives storage tests their own folder and points the file singletons at it, with helpers that
 * read and write files there directly, past the engine. A test can so prepare input or check
 * output without relying on the code it tests.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "support/TempDir.h"

namespace storage_test {

// A fresh temporary folder per test holding "res/" (the resource root) and "writable/" (the writable
// directory); the file and store singletons are reset to point at it and dropped afterwards.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a folder the paths below would be relative to the working directory, so the test
        // stops here.
        ASSERT_FALSE(m_dir.path().empty());
        std::filesystem::create_directories(m_dir / "res");
        // Old instances go first, so that files() below creates a new one to take the paths.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        files()->setResourceRoot((m_dir / "res").string());
        files()->setWritablePath((m_dir / "writable").string());
    }

    void TearDown() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Director::getInstance()->getMainThreadQueue().drain(); // completions refer to test locals
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    std::string path(const std::string& relative) const { return (m_dir / relative).string(); }
    std::string resPath(const std::string& relative) const { return path("res/" + relative); }
    // The name is appended as is, so this relies on the writable path ending in a separator.
    std::string writablePath(const std::string& name) const { return files()->getWritablePath() + name; }

    static void writeRaw(const std::string& file, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
    }
    // A missing file reads as an empty string; exists() tells the two apart.
    static std::string readRaw(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool exists(const std::string& file) { return std::filesystem::exists(file); }

    support::TempDir m_dir{"quorlind-storage"};
};

} // namespace storage_test
