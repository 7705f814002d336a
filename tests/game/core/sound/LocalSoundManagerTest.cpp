/*
 * Checks that the settings component passes slider values on to the shared sound manager and, on
 * its first frame, announces both current volumes and stores them again.
 */
#include "game/core/sound/LocalSoundManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/sound/SoundManager.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Game::Managers::SoundManager;

class LocalSoundManager : public game_test::SoundFixture {};

TEST_F(LocalSoundManager, StartReappliesBothSettings) {
    BaseProfile::StoreValue(0.3, "SoundVolume");
    BaseProfile::StoreValue(0.6f, "MusicVolume");
    std::string heard;
    SoundManager::instance().SoundChanged.Add(
        [&heard](float v) { heard += "sound " + std::to_string(v) + ";"; });
    SoundManager::instance().MusicChanged.Add(
        [&heard](float v) { heard += "music " + std::to_string(v) + ";"; });
    // Overwrites both stored values once the manager has been used, so 0.3 and 0.6 can return only
    // if Start takes them from the manager and writes them back.
    Put("SoundVolume", "");
    Put("MusicVolume", "");

    GameObject::Create("Settings")->AddComponent<::LocalSoundManager>();
    engine.Step();

    // Sound is announced before music, and std::to_string prints six decimals.
    EXPECT_EQ(heard, "sound 0.300000;music 0.600000;");
    EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(BaseProfile::MusicVolume(), 0.6f);
}

TEST_F(LocalSoundManager, TheSlidersSetTheSettings) {
    const Ref<::LocalSoundManager> local =
        GameObject::Create("Settings")->AddComponent<::LocalSoundManager>();
    // No frame is stepped here: the setters reach the manager at once.
    local->SetSoundVolume(0.25f);
    local->SetMusicVolume(0.75f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetMusicValue(), 0.75f);
}

}  // namespace
