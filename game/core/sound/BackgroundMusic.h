#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

// The one music player of the run: it survives scene loads (a later copy destroys itself), plays random
// menu tracks in the menu once the device has been benchmarked, loops the quest-timer track while a timed
// quest runs, and lends its audio source to the car radio.
class BackgroundMusic : public engine::Behaviour {
    ENGINE_COMPONENT(BackgroundMusic)

public:
    // The surviving player; null before the first one is created.
    static engine::Ref<BackgroundMusic> instance;

    // Menu tracks.
    std::vector<std::shared_ptr<engine::audio::AudioClip>> Clips;
    // Looped while a timed quest runs.
    std::shared_ptr<engine::audio::AudioClip> TimeQuestClip;
    // The share of the music setting the player plays at.
    float MusicVolumeFactor = 0.5f;

    // The player's source, or else the source of its object (the radio plays through it).
    engine::Ref<engine::audio::AudioSource> GetAudioSource() const;
    // Loops the quest-timer track; a source already playing it is not restarted.
    void PlayTimeQuestClip();
    void StopTimeQuestClip();

    void Awake() override;
    void FixedUpdate() override;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;

    // Menu tracks play only in the menu, and only once the device benchmark has run.
    static bool MenuTracksWanted();
    void OnSceneLoaded();
    void OnMusicChanged(float newValue);
    // The next menu track: a random one, never the one just played unless it is the only one.
    void PlayOther();
    void ResumeRadio();

    engine::Ref<engine::audio::AudioSource> _thisAudio;
    bool playClips = false;
};
