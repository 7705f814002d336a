/*
 * Checks the one music player that survives scene loads: which tracks it starts, at what volume,
 * and how a quest track takes over. Loading either registered scene runs MakePlayer, and the tests
 * then look at whichever player Music::instance holds. Stored profile values decide whether menu
 * tracks may play and how loud the music is, so tests write them before the load that should pick
 * them up.
 */
#include "game/core/sound/BackgroundMusic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/sound/SoundManager.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using Game::Managers::SoundManager;
using Music = ::BackgroundMusic;

// The menu and the game scene each hold a music player; the first one made is the one that plays.
class BackgroundMusic : public game_test::SoundFixture {
protected:
    BackgroundMusic() {
        for (const char* scene : {"Menu", "Game"}) {
            // MakePlayer runs on each load, not here, so a test can still change tracks before
            // calling Load.
            SceneManager::RegisterScene(scene, [this](engine::Scene&) { MakePlayer(); });
        }
    }

    void MakePlayer() {
        Ref<GameObject> object = GameObject::Create("Music");
        QuietSource(*object);
        Ref<Music> music = object->AddComponent<Music>();
        music->Clips = tracks;
        music->TimeQuestClip = questTrack;
    }

    void Load(const char* scene) {
        SceneManager::LoadScene(scene);
        // Gives the load and the new components' first frames time to happen before the test
        // looks.
        engine.RunFrames(3);
    }

    static void SetBenchmarked(bool benchmarked) {
        BaseProfile::StoreValue(benchmarked, "PerformanceDetected");
    }
    // Valid only once a player with a source exists, which a call to Load brings about.
    static AudioSource& Source() { return *Music::instance->GetAudioSource(); }

    // The tracks started over `seconds`, a restart of the same track included.
    std::vector<std::string> TracksStartedOver(float seconds) {
        std::vector<std::string> started;
        // Empty at first, so a track already playing on the first step counts as started. A
        // playback time that falls back, say from 0.09 to 0.01 s, marks a restart of the same
        // clip.
        std::shared_ptr<AudioClip> last;
        float lastTime = 0.0f;
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            engine.Step();
            const auto& clip = Source().clip();
            if (clip && Source().isPlaying() && (clip != last || Source().time() < lastTime))
                started.push_back(clip->name());
            // Silent steps leave last and lastTime alone, so the same track starting again after a
            // gap is still recognised by its smaller time.
            if (Source().isPlaying()) {
                last = clip;
                lastTime = Source().time();
            }
        }
        return started;
    }

    std::vector<std::shared_ptr<AudioClip>> tracks{game_test::Clip("A", 0.1f), game_test::Clip("B", 0.15f)};
    std::shared_ptr<AudioClip> questTrack = game_test::Clip("Quest", 0.2f);
};

TEST_F(BackgroundMusic, MenuTracksPlayOnlyInTheMenuOnceTheDeviceIsBenchmarked) {
    struct Case {
        const char* scene;
        bool benchmarked;
        bool playing;
    };
    const Case cases[] = {
        {"Menu", false, false},
        {"Menu", true, true},
        // Entering the game stops the menu track and starts none.
        {"Game", true, false},
        {"Menu", true, true},
    };
    // The order of the cases matters, as the same player lives through them: the Game case stops
    // the track that the case before it started.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.benchmarked ? ", benchmarked" : ""));
        SetBenchmarked(c.benchmarked);
        Load(c.scene);
        EXPECT_EQ(Source().isPlaying(), c.playing);
        if (c.playing) {
            EXPECT_TRUE(Source().clip() == tracks[0] || Source().clip() == tracks[1]);
        }
    }
    // Headless there is no device: the music keeps its timeline in silence.
    EXPECT_FALSE(engine::audio::AudioModule::Get().hasDevice());
}

TEST_F(BackgroundMusic, ATrackNeverRepeatsDirectlyUnlessItIsTheOnlyOne) {
    SetBenchmarked(true);
    tracks.resize(1);
    Load("Menu");
    // A 0.1 s track fits about five times into 0.5 s; asking for three leaves room for frames lost
    // between tracks.
    const std::vector<std::string> repeated = TracksStartedOver(0.5f);
    EXPECT_GE(repeated.size(), 3u);
    EXPECT_EQ(repeated, std::vector<std::string>(repeated.size(), "A"));

    tracks = {game_test::Clip("X", 0.1f), game_test::Clip("Y", 0.1f), game_test::Clip("Z", 0.1f)};
    // Set on the live player directly, since the fixture's tracks are handed over only when a
    // player is made.
    Music::instance->Clips = tracks;
    const std::vector<std::string> started = TracksStartedOver(2.0f);
    // Twenty plays of 0.1 s would fit into 2 s without gaps.
    ASSERT_GE(started.size(), 15u);
    for (size_t i = 1; i < started.size(); ++i)
        EXPECT_NE(started[i], started[i - 1]) << i;
}

TEST_F(BackgroundMusic, OnePlayerSurvivesSceneLoads) {
    Load("Menu");
    const Ref<Music> first = Music::instance;
    ASSERT_TRUE(first);
    Load("Game");
    Load("Menu");
    EXPECT_EQ(Music::instance, first);
    // Three loads ran MakePlayer three times, yet a single component is left.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Music>(true).size(), 1u);
}

TEST_F(BackgroundMusic, PlaysAtItsShareOfTheMusicSettingFromTheStart) {
    BaseProfile::StoreValue(0.8f, "MusicVolume");
    Load("Game");
    // The player's share is one half: a setting of 0.8 gives 0.4, and 0.3 gives 0.15.
    EXPECT_FLOAT_EQ(Source().volume(), 0.4f);
    SoundManager::instance().SetMusicValue(0.8f);
    EXPECT_FLOAT_EQ(Source().volume(), 0.4f);
    SoundManager::instance().SetMusicValue(0.3f);
    EXPECT_FLOAT_EQ(Source().volume(), 0.15f);
    SoundManager::instance().SetMusicMuted(true);
    EXPECT_FLOAT_EQ(Source().volume(), 0.0f);
}

TEST_F(BackgroundMusic, TheQuestTimerTrackLoopsUntilTheQuestEnds) {
    Load("Game");
    Music::instance->PlayTimeQuestClip();
    EXPECT_EQ(Source().clip(), questTrack);
    EXPECT_TRUE(Source().loop);
    // Longer than the 0.2 s track, so it can still be playing only by looping.
    engine.RunFor(0.5f);
    EXPECT_TRUE(Source().isPlaying());

    // A second start does not restart the track.
    const float playedSoFar = Source().time();
    Music::instance->PlayTimeQuestClip();
    EXPECT_FLOAT_EQ(Source().time(), playedSoFar);

    Music::instance->StopTimeQuestClip();
    EXPECT_FALSE(Source().loop);
    // Covers whatever may remain of the 0.2 s track, and no menu track follows in the Game scene.
    engine.RunFor(0.5f);
    EXPECT_FALSE(Source().isPlaying());
}

TEST_F(BackgroundMusic, WithoutASourceNothingPlays) {
    // No AudioSource is added here. Waking, the quest call and the volume change below must each
    // cope with that and log no error.
    Ref<GameObject> object = GameObject::Create("Music");
    object->SetActive(false);
    object->AddComponent<Music>()->Clips = tracks;
    object->SetActive(true);
    engine.RunFrames(3);
    EXPECT_FALSE(Music::instance->GetAudioSource());
    Music::instance->PlayTimeQuestClip();
    SoundManager::instance().SetMusicValue(0.5f);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
