/*
 * Plays the game's own sound templates without an audio device and checks that they start, log no
 * error and, for the point sounds, give their objects back to the pool. The fixture registers the
 * templates first, since both tests look them up by key.
 */
#include "content/templates/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/TypeOfSound.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Templates;
using engine::Vector3;
using engine::audio::AudioSource;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;

// The game's own sound templates, in a headless run: no device, the same timelines.
class SoundTemplates : public game_test::SoundFixture {
protected:
    SoundTemplates() { content::RegisterSoundTemplates(); }
};

TEST_F(SoundTemplates, EveryKindOfSoundPlaysSilentlyAndItsObjectGoesBack) {
    const Ref<PoolManager> pool = GameObject::Create("Pools")->AddComponent<PoolManager>();
    const Ref<GameObject> object =
        engine::Object::Instantiate(Templates::Get(content::kPointSoundManagerTemplate));
    PointSoundManager& manager = *object->GetComponent<PointSoundManager>();

    float longest = 0.0f;
    // Counts on the kinds being numbered without gaps from 0 to Fail. A kind added after Fail
    // would not be covered.
    for (int32_t kind = 0; kind <= static_cast<int32_t>(TypeOfSound::Fail); ++kind) {
        SCOPED_TRACE(kind);
        manager.PlaySoundAtPoint(Vector3(0.0f, 0.0f, 10.0f), static_cast<TypeOfSound>(kind));
        // No frame runs inside the loop, so no sound can end yet: after kind 2, three objects are
        // in use.
        ASSERT_EQ(pool->ItemInUseCount, kind + 1);
        const auto played = engine::Object::FindObjectsOfType<AudioSource>();
        ASSERT_FALSE(played.empty());
        longest = std::max(longest, played.back()->clip()->length());
    }
    // Plays one more sound, by name. Its length is not part of longest, so it has to end within
    // the run below as well.
    manager.PlaySoundAtPoint(Vector3::zero(), std::string_view("QwestFailed"));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
    EXPECT_FALSE(engine::audio::AudioModule::Get().hasDevice());

    engine.RunFor(longest + 0.1f);
    EXPECT_EQ(pool->ItemInUseCount, 0);
}

TEST_F(SoundTemplates, TheMusicPlayerPlaysAMenuTrackInTheMenu) {
    BaseProfile::StoreValue(true, "PerformanceDetected");
    // The scene is built by this callback, so it has to be registered before LoadScene asks for
    // it.
    engine::SceneManager::RegisterScene("Menu", [](engine::Scene&) {
        engine::Object::Instantiate(Templates::Get(content::kBackgroundMusicTemplate));
    });
    engine::SceneManager::LoadScene("Menu");
    engine.RunFrames(3);
    // Stops the test here if the scene made no music player, because the next lines go through
    // instance.
    ASSERT_TRUE(BackgroundMusic::instance);
    const Ref<AudioSource> source = BackgroundMusic::instance->GetAudioSource();
    EXPECT_TRUE(source->isPlaying());
    // A playing source alone would not tell a menu track from the quest-timer clip.
    EXPECT_NE(source->clip(), BackgroundMusic::instance->TimeQuestClip);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
