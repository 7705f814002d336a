/*
 * Holds the volumes and passes each change on to listeners and the save store. The volume and mute
 * setters all end in SetSoundValue or SetMusicValue, which validate, raise the events, then keep
 * and store the value. Muting alters only what listeners are told, never the stored volume.
 */
#include "game/core/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "game/core/save/BaseProfile.h"

namespace Game::Managers {

namespace {

// Volumes live in [0, 1]: a damaged store or a caller's slip must not make every listener that
// multiplies it in louder than the loudest setting (or negative).
float ValidVolume(float value, float fallback) {
    // Has to be tested first: comparisons with NaN are false, so clamp would hand it straight
    // back. Other values are pulled in, 1.4 to 1 and -0.2 to 0.
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, 0.0f, 1.0f);
}

constexpr float kDefaultVolume = 1.0f;

}  // namespace

std::unique_ptr<SoundManager> SoundManager::_instance;
const engine::StaticResetRegistrar SoundManager::s_reset{&SoundManager::ResetStatics};

void SoundManager::ResetStatics() {
    _instance.reset();
}

// A stored volume that is NaN becomes full volume. No event is raised here, as nobody can have
// subscribed yet.
SoundManager::SoundManager(ConstructionToken /*token*/)
    : _soundValue(ValidVolume(BaseProfile::SoundVolume(), kDefaultVolume)),
      _musicValue(ValidVolume(BaseProfile::MusicVolume(), kDefaultVolume)) {}

SoundManager& SoundManager::instance() {
    if (!_instance)
        _instance = std::make_unique<SoundManager>(ConstructionToken());
    return *_instance;
}

float SoundManager::GetValueByType(SoundType type) const {
    return type == SoundType::Music ? _musicValue : _soundValue;
}

// With the game sound muted, setting 0.8 sends 0.8 to SoundChanged and 0 to GameSoundChanged, and
// 0.8 is what gets stored.
void SoundManager::SetSoundValue(float value) {
    value = ValidVolume(value, _soundValue);
    SoundChanged.Invoke(_soundMuted ? 0.0f : value);
    GameSoundChanged.Invoke(_gameSoundMuted ? 0.0f : value);
    _soundValue = value;
    BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
    value = ValidVolume(value, _musicValue);
    MusicChanged.Invoke(_musicMuted ? 0.0f : value);
    _musicValue = value;
    BaseProfile::SetMusicVolume(value);
}

// GameSound lands in the sound branch, so setting it changes the shared sound volume and raises
// both sound events.
void SoundManager::SetValueByType(float value, SoundType type) {
    if (type == SoundType::Music)
        SetMusicValue(value);
    else
        SetSoundValue(value);
}

void SoundManager::SetSoundMuted(bool muted) {
    // The flag is changed before the volume is re-applied, because the setter reads it to decide
    // what listeners receive.
    _soundMuted = muted;
    SetSoundValue(GetSoundValue());
}

void SoundManager::SetGameSoundMuted(bool muted) {
    _gameSoundMuted = muted;
    SetSoundValue(GetSoundValue());
}

void SoundManager::SetMusicMuted(bool muted) {
    _musicMuted = muted;
    SetMusicValue(GetMusicValue());
}

void SoundManager::AddValueChangeByType(SoundType type, ValueChanged callback) {
    switch (type) {
        case SoundType::Sound:
            SoundChanged += std::move(callback);
            break;
        case SoundType::GameSound:
            GameSoundChanged += std::move(callback);
            break;
        case SoundType::Music:
            MusicChanged += std::move(callback);
            break;
    }
}

void SoundManager::PlaySoundAtPosition(std::shared_ptr<engine::audio::AudioClip> clip,
                                       const engine::Vector3& position, SoundType type) {
    engine::audio::AudioSource::PlayClipAtPoint(std::move(clip), position, instance().GetValueByType(type));
}

}  // namespace Game::Managers
