/*
 * Sets the source's volume once in Awake and again at each change of the one setting it subscribed
 * to. An object without an audio source never subscribes.
 */
#include "game/core/sound/BaseSoundController.h"

#include "engine/audio/AudioSource.h"
#include "game/core/sound/SoundManager.h"

using engine::audio::AudioSource;
using Game::Managers::SoundManager;

void BaseSoundController::Awake() {
    m_source = GetComponent<AudioSource>();
    if (!m_source)
        return;
    SoundManager& sound = SoundManager::instance();
    m_source->SetVolume(VolumeFor(sound.GetSoundValue()));
    const engine::Ref<BaseSoundController> self(this);
    if (IsInGameSound)
        sound.GameSoundChanged.Add(self, &BaseSoundController::OnSoundChanged);
    else
        sound.SoundChanged.Add(self, &BaseSoundController::OnSoundChanged);
}

float BaseSoundController::VolumeFor(float soundValue) const {
    // With a setting of 0.8, a VolumeEffect of 0.5 and music at 0.5, a music player gets 0.2 and
    // any other source 0.4.
    const float volume = soundValue * VolumeEffect;
    return IsMusicPlayer ? volume * SoundManager::instance().GetMusicValue() : volume;
}

void BaseSoundController::OnSoundChanged(float newValue) {
    // The source may have been destroyed since; the listener stays subscribed.
    if (m_source)
        m_source->SetVolume(VolumeFor(newValue));
}
