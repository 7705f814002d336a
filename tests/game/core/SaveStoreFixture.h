#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"

namespace game_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "save-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An engine with the preference store open in a folder of its own.
class SaveStoreFixture : public ::testing::Test {
protected:
    SaveStoreFixture() { engine::Preferences::Open(folder.path()); }

    // What a process started after this one was killed would find: the store as it was last saved.
    static void Restart(const std::filesystem::path& folder) {
        engine::Preferences::Close();
        engine::Preferences::Open(folder);
    }
    void Restart() { Restart(folder.path()); }

    static std::string Stored(std::string_view key) {
        return engine::Preferences::GetString("v1_3_" + std::string(key));
    }
    static bool Has(std::string_view key) { return engine::Preferences::HasKey("v1_3_" + std::string(key)); }
    static void Put(std::string_view key, std::string_view text) {
        engine::Preferences::SetString("v1_3_" + std::string(key), text);
        engine::Preferences::Save();
    }

    engine::Engine engine;
    TempFolder folder;
};

}  // namespace game_test
