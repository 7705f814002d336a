#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// Keeps the audio source of its object at the sound setting (or the in-game sound setting) times its
// own loudness, and for a music player times the music setting as well.
class BaseSoundController : public engine::Behaviour {
    ENGINE_COMPONENT(BaseSoundController)

public:
    // The source's own loudness, multiplied into the setting.
    float VolumeEffect = 1.0f;
    // Follow the in-game sound's changes instead of the sound's. Read once, when the object is created.
    bool IsInGameSound = false;
    // Multiply the music volume in as well. Only sound changes re-apply it; music changes do not reach it.
    bool IsMusicPlayer = false;

    void Awake() override;

private:
    float VolumeFor(float soundValue) const;
    void OnSoundChanged(float newValue);

    // The source found when the object was created; the one the listener drives.
    engine::Ref<engine::audio::AudioSource> m_source;
};
