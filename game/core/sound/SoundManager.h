#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"

namespace engine::audio {
class AudioClip;
}

namespace Game::Managers {

// The process-wide sound settings: the sound and music volumes (each in [0, 1], stored in the save
// store) and three mute flags (not stored: every run starts unmuted). Everything that makes a noise
// takes its volume from here and follows the change events.
//
// The events are raised before the new value is stored: while a listener runs, GetSoundValue and
// GetMusicValue still return the previous volume, so listeners work from the value they are passed.
class SoundManager {
public:
    // Which setting a listener or a sound follows. GameSound shares the sound volume but has its own mute
    // flag and event, so in-game noises can be silenced (pause, advertisements) while the interface keeps
    // its sounds.
    enum class SoundType : int32_t {
        Sound = 0,
        Music = 1,
        GameSound = 2,
    };

    // Given the new volume, or 0 while the flag of the listener's type is set.
    using ValueChanged = engine::Delegate<void(float newValue)>;

    // Only instance() can make one: the token cannot be made elsewhere.
    class ConstructionToken {
        friend class SoundManager;
        ConstructionToken() = default;
    };
    explicit SoundManager(ConstructionToken token);
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The one settings object, created on first use (which reads both stored volumes) and kept to the end
    // of the run.
    static SoundManager& instance();

    engine::Event<void(float newValue)> SoundChanged;
    // Raised on every sound-volume change, after SoundChanged.
    engine::Event<void(float newValue)> GameSoundChanged;
    engine::Event<void(float newValue)> MusicChanged;

    // The volumes without the mute flags.
    float GetSoundValue() const { return _soundValue; }
    float GetMusicValue() const { return _musicValue; }
    // The music volume for Music, the sound volume for every other type.
    float GetValueByType(SoundType type) const;

    // Raise the events, then keep and store the value, even when it is unchanged. A volume outside [0, 1]
    // is clamped into it; a value that is not a number changes nothing but is re-applied as the current one.
    void SetSoundValue(float value);
    void SetMusicValue(float value);
    void SetValueByType(float value, SoundType type);

    // Setting a flag re-applies the current volume of its setting, so listeners get 0 or the volume at once.
    bool SoundMuted() const { return _soundMuted; }
    void SetSoundMuted(bool muted);
    bool GameSoundMuted() const { return _gameSoundMuted; }
    void SetGameSoundMuted(bool muted);
    bool MusicMuted() const { return _musicMuted; }
    void SetMusicMuted(bool muted);

    // Adds the callback to the event of the type; a value outside the enumeration adds nothing.
    void AddValueChangeByType(SoundType type, ValueChanged callback);

    // Plays the clip once at the point, at the music volume for Music and the sound volume otherwise; the
    // mute flags do not apply.
    static void PlaySoundAtPosition(std::shared_ptr<engine::audio::AudioClip> clip,
                                    const engine::Vector3& position, SoundType type);

private:
    static void ResetStatics();

    static std::unique_ptr<SoundManager> _instance;
    static const engine::StaticResetRegistrar s_reset;

    bool _soundMuted = false;
    bool _gameSoundMuted = false;
    bool _musicMuted = false;
    float _soundValue = 1.0f;
    float _musicValue = 1.0f;
};

}  // namespace Game::Managers
