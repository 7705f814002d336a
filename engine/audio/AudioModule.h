#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Vector3.h"

namespace engine::audio {

class AudioClip;
class AudioDevice;
class AudioListener;
class AudioSource;
class Voice;

// The engine's sound: owns the output device, keeps the audio clock, and brings every source's
// timeline, and what the device plays, up to the present.
//
// The audio clock follows the engine's real time (Time::realtimeSinceStartup), not scaled or clamped
// frame time: sound runs on at time scale 0 and through a long frame, as a device would play it. Every
// timeline (is-playing, playback time, the end of a clip, scheduled starts) follows that clock the same
// way with a device, with the null driver, or with none, so game logic that waits for a sound behaves
// alike in all three. The device is slaved to the timelines; with the loopback output it is mixed in
// step with them, sample for sample. Calls (play, stop, volume, pitch, time) take effect from the moment
// they are made; plain settings and poses are read whenever the module next catches up, at the latest at
// the end of the frame.
//
// Nothing here pauses or ducks sources on its own: not when the application pauses, not at time scale 0.
class AudioModule final : public EngineModule {
public:
    explicit AudioModule(AudioSettings settings = {});
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    std::string_view name() const override { return "Audio"; }
    void EndFrame() override;

    // The running engine's module; added with the default settings on first use.
    static AudioModule& Get();

    // The settings, with an automatic output resolved.
    const AudioSettings& settings() const { return m_settings; }
    // What actually plays: None when no device could be opened.
    AudioOutput output() const;
    bool hasDevice() const { return m_device != nullptr; }
    // The mixing rate of the device; 0 without one.
    int outputSampleRate() const;
    // Device channels sounding now (voices beyond them are silent but keep time).
    int channelsInUse() const;

    // The audio clock in seconds; PlayScheduled takes times on it.
    double dspTime();

    // Loopback only: the interleaved stereo frames mixed since the last call, at outputSampleRate(). What
    // was mixed is kept until it is taken.
    std::vector<float> TakeRenderedSamples();

    // Plays the clip once at a world point as a 3D sound (logarithmic roll-off from 1 m, no attenuation
    // beyond 500 m), then forgets it.
    void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vector3& position, float volume = 1.0f);
    int pointVoiceCount();

    // Brings every timeline, and the loopback mix, up to the present. Sources call it before they
    // change, so that a change takes effect from the moment it is made.
    void CatchUp();

    // Sources and listeners register while they are enabled.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    AudioDevice* device() const { return m_device.get(); }
    Vector3 listenerPosition() const;

private:
    struct PointVoice;

    void Sync();
    double EarliestScheduledStart() const;
    void RenderUntil(double time);
    void Advance(double seconds);
    void StartDue(double time);
    void ForgetEnded();

    AudioSettings m_settings;
    std::unique_ptr<AudioDevice> m_device;
    std::vector<AudioSource*> m_sources;
    std::vector<AudioListener*> m_listeners;
    std::vector<std::unique_ptr<PointVoice>> m_pointVoices;
    double m_clock;
    double m_renderOrigin;
    int64_t m_renderedFrames = 0;
    std::vector<float> m_rendered;
    bool m_catchingUp = false;
};

}  // namespace engine::audio
