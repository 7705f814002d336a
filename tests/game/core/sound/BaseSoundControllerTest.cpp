/*
 * Checks the volume that a controller gives the audio source on its own object, both on waking and
 * after changes to the shared sound settings. Each speaker is built with its loudness and flags in
 * place; the tests then change a setting and read the source's volume straight away, since the
 * controller reacts within the setter call.
 */
#include "game/core/sound/BaseSoundController.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/sound/SoundManager.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::audio::AudioSource;
using Game::Managers::SoundManager;

// Shares its name with the class under test, which is therefore written ::BaseSoundController in
// this namespace.
class BaseSoundController : public game_test::SoundFixture {
protected:
    // The controller is added inactive so its designer values are set before it wakes.
    Ref<AudioSource> Controlled(float volumeEffect, bool inGame, bool musicPlayer) {
        Ref<GameObject> object = GameObject::Create("Speaker");
        object->SetActive(false);
        Ref<AudioSource> source = QuietSource(*object);
        Ref<::BaseSoundController> controller = object->AddComponent<::BaseSoundController>();
        controller->VolumeEffect = volumeEffect;
        controller->IsInGameSound = inGame;
        controller->IsMusicPlayer = musicPlayer;
        object->SetActive(true);
        return source;
    }
};

TEST_F(BaseSoundController, FollowsItsSettingTimesItsOwnLoudness) {
    struct Case {
        const char* name;
        bool inGame;
        bool musicPlayer;
        float atStart;
        float afterSoundChange;
        float whileGameSoundMuted;
        float afterMusicChange;
    };
    // Sound 0.8, music 0.5, VolumeEffect 0.5; then sound 0.4, game sound muted, music 1.
    const Case cases[] = {
        {"plain", false, false, 0.4f, 0.2f, 0.2f, 0.2f},
        {"in game", true, false, 0.4f, 0.2f, 0.0f, 0.0f},
        // Music changes do not reach a music player until the sound changes again.
        {"music player", false, true, 0.2f, 0.1f, 0.1f, 0.1f},
    };
    SoundManager& sound = SoundManager::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row left the game sound muted in the shared manager.
        sound.SetGameSoundMuted(false);
        sound.SetSoundValue(0.8f);
        sound.SetMusicValue(0.5f);
        const Ref<AudioSource> source = Controlled(0.5f, c.inGame, c.musicPlayer);
        EXPECT_FLOAT_EQ(source->volume(), c.atStart);
        sound.SetSoundValue(0.4f);
        EXPECT_FLOAT_EQ(source->volume(), c.afterSoundChange);
        sound.SetGameSoundMuted(true);
        EXPECT_FLOAT_EQ(source->volume(), c.whileGameSoundMuted);
        sound.SetMusicValue(1.0f);
        EXPECT_FLOAT_EQ(source->volume(), c.afterMusicChange);
    }
}

TEST_F(BaseSoundController, WithoutASourceOrAfterItIsGoneNothingHappens) {
    GameObject::Create("Mute")->AddComponent<::BaseSoundController>();
    const Ref<AudioSource> source = Controlled(1.0f, false, false);
    // Taken while the source still exists, because the source is the way to the speaker.
    Ref<GameObject> speaker(source->gameObject());
    // First the source alone goes, leaving a controller with nothing to adjust; then the whole
    // speaker goes. The sound change after each step would reach any listener left behind.
    engine::Object::DestroyImmediate(source);
    SoundManager::instance().SetSoundValue(0.3f);
    engine::Object::DestroyImmediate(speaker);
    SoundManager::instance().SetSoundValue(0.6f);
    EXPECT_FLOAT_EQ(SoundManager::instance().GetSoundValue(), 0.6f);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
