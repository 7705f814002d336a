#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Voice.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

namespace engine::audio {

class AudioClip;
class AudioMixerGroup;
class AudioModule;

// How a 3D source fades with distance from the listener.
enum class AudioRolloffMode {
    // minDistance / distance, full within minDistance, no further fading beyond maxDistance.
    Logarithmic = 0,
    // Full within minDistance, down in a straight line to silence at maxDistance.
    Linear = 1,
};

// Plays clips from its object's position. Its timeline (is-playing, time, the end of a clip) runs
// on the audio clock with or without a device. Disabling the source, or its object, stops it.
class AudioSource final : public Behaviour {
    ENGINE_COMPONENT(AudioSource)

public:
    AudioSource() = default;
    // Copies the settings, the clip, volume and pitch; playback and registrations are not copied.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Designer settings, read whenever the module brings the device up to date.
    bool loop = false;
    bool mute = false;
    // Plays the clip whenever the source is enabled.
    bool playOnAwake = true;
    // 0: 2D (unpanned, no distance fading); 1: 3D; in between the distance fading is blended in.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // 0 is the most important, 256 the least; a more important voice takes the device channel of a less
    // important one when all are busy.
    int priority = 128;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    const std::shared_ptr<AudioClip>& clip() const { return m_voice.clip(); }
    // Assigning a different clip (or none) stops the source and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // In [0, 1]; writes outside are clamped.
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    // Playback speed, in [0, 3] (there is no reverse playback); writes outside are clamped.
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch);

    // Playback position of the clip in seconds. Written while stopped, it is where the next Play starts.
    float time() const;
    void SetTime(float seconds);
    int32_t timeSamples() const;
    void SetTimeSamples(int32_t samples);

    // True from Play (or PlayScheduled, before the start comes) until Stop or the end of a clip that is not
    // looping; one-shots on the source count too. False while paused.
    bool isPlaying() const;

    // Plays the clip from the current position; restarts it when already playing, resumes it when paused.
    void Play();
    void PlayDelayed(float delay);
    // Starts the clip when the audio clock (AudioModule::dspTime) reaches `time`; at once when it has.
    void PlayScheduled(double time);
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever the source plays, with its settings and volume × `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    // Plays `clip` once at a world point, without a source (AudioModule::PlayClipAtPoint).
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position,
                                float volume = 1.0f);

    // The distance fading of a 3D source, before spatialBlend and volume.
    static float Attenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioModule;

    struct OneShot {
        std::unique_ptr<Voice> voice;
        float volumeScale = 1.0f;
    };

    // Whether the source can play now; logs when it cannot.
    bool CanPlay(const char* operation) const;
    AudioModule* ReadyModule() const;
    VoiceParams Params(const Vector3& listener, float volumeScale, bool looping) const;

    // Called by the module.
    void SyncVoices(AudioDevice* device, const Vector3& listener);
    void AdvanceVoices(double seconds);
    double EarliestScheduledStart() const;
    void StartDueVoices(double time, AudioDevice* device, const Vector3& listener);
    void ForgetEndedOneShots();

    Voice m_voice;
    std::vector<OneShot> m_oneShots;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    AudioModule* m_module = nullptr;
    bool m_registered = false;
};

}  // namespace engine::audio
