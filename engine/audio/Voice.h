#pragma once

#include <memory>

#include "engine/audio/VoiceParams.h"

namespace engine::audio {

class AudioClip;
class AudioDevice;

// One playback of a clip: the timeline (state and position) that the game sees, and the device
// channel, when it has one, that makes it heard. The timeline is the truth: it runs the same with
// or without a device, and the channel follows it.
class Voice {
public:
    enum class State { Stopped, Scheduled, Playing, Paused };

    Voice() = default;
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    State state() const { return m_state; }
    // Playing, or waiting for its scheduled start.
    bool active() const { return m_state == State::Playing || m_state == State::Scheduled; }

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A different clip stops the voice and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Seconds into the clip.
    double position() const { return m_position; }
    // Clamped to the clip; a sounding channel jumps there too.
    void SetPosition(double seconds);

    // From the current position; needs a clip.
    void Play(AudioDevice* device, const VoiceParams& params, int priority);
    // Starts at `startTime` on the audio clock, from the current position.
    void Schedule(double startTime);
    double scheduledStart() const { return m_start; }
    // Stops and rewinds.
    void Stop();
    void Pause();
    void Resume(AudioDevice* device, const VoiceParams& params, int priority);

    // Moves the timeline on by `seconds` of the audio clock. A clip that is not looping and runs out
    // stops and rewinds; its channel plays out what it still holds and is freed by the device.
    void Advance(double seconds, float pitch, bool loop);
    // Hands the parameters to the channel; a playing voice without one takes a free one.
    void Sync(AudioDevice* device, const VoiceParams& params, int priority);

    // The device gave the channel to a voice of higher priority.
    void OnChannelLost() {
        m_channel = -1;
        m_device = nullptr;
    }
    bool hasChannel() const { return m_channel >= 0; }
    // Whether Sync has anything to do.
    bool needsSync() const { return hasChannel() || m_state == State::Playing; }

private:
    void Begin(AudioDevice* device, const VoiceParams& params, int priority, bool mayTakeOthers);
    void ReleaseChannel();
    void DrainChannel();

    std::shared_ptr<AudioClip> m_clip;
    State m_state = State::Stopped;
    double m_position = 0.0;
    double m_start = 0.0;
    // Set only while the voice holds a channel of that device.
    AudioDevice* m_device = nullptr;
    int m_channel = -1;
};

}  // namespace engine::audio
