#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TempFolder.h"

namespace game_test {

using test_support::TempFolder;

// An engine with the preference store open in a folder of its own.
class SaveStoreFixture : public ::testing::Test {
protected:
    SaveStoreFixture() { engine::Preferences::Open(folder.path()); }
    explicit SaveStoreFixture(engine::EngineSettings settings) : engine(std::move(settings)) {
        engine::Preferences::Open(folder.path());
    }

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
    TempFolder folder{"save"};
};

}  // namespace game_test
