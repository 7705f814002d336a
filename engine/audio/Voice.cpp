/*
 * Keeps a playback's timeline and, when the device grants one, the channel that sounds it. Play
 * and Resume start a channel through Begin, which may come back without one; the state is Playing
 * either way and Advance still moves the position. Sync then tries again, starting from wherever
 * the position has got to. Channel and device pointer are set and cleared together, because
 * hasChannel tests only the channel.
 */
#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine::audio {

Voice::~Voice() {
    ReleaseChannel();
}

void Voice::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) {
        return;
    }
    // Stops before the swap, so the channel is given up while the old clip is still held.
    Stop();
    m_clip = std::move(clip);
}

void Voice::SetPosition(double seconds) {
    // NaN has to be refused here, since clamping would let it through.
    if (!m_clip || !std::isfinite(seconds)) {
        return;
    }
    m_position = std::clamp(seconds, 0.0, m_clip->lengthAsDouble());
    if (hasChannel()) {
        m_device->SetOffset(m_channel, m_position);
    }
}

void Voice::Play(AudioDevice* device, const VoiceParams& params, int priority) {
    if (!m_clip) {
        return;
    }
    ReleaseChannel();
    m_state = State::Playing;
    Begin(device, params, priority, true);
}

void Voice::Schedule(double startTime) {
    if (!m_clip) {
        return;
    }
    ReleaseChannel();
    m_state = State::Scheduled;
    m_start = startTime;
}

void Voice::Stop() {
    ReleaseChannel();
    m_state = State::Stopped;
    m_position = 0.0;
}

void Voice::Pause() {
    if (m_state != State::Playing) {
        return;
    }
    m_state = State::Paused;
    if (hasChannel()) {
        m_device->Pause(m_channel);
    }
}

void Voice::Resume(AudioDevice* device, const VoiceParams& params, int priority) {
    if (m_state != State::Paused) {
        return;
    }
    m_state = State::Playing;
    if (hasChannel()) {
        m_device->Apply(m_channel, params);
        m_device->Resume(m_channel);
    } else {
        Begin(device, params, priority, true);
    }
}

void Voice::Advance(double seconds, float pitch, bool loop) {
    if (m_state != State::Playing) {
        return;
    }
    const double length = m_clip->lengthAsDouble();
    m_position += seconds * pitch;
    if (m_position < length) {
        return;
    }
    if (loop && length > 0.0) {
        // Keeps the overshoot so that loops stay in time: 5.5 s in a 2 s clip becomes 1.5 s.
        m_position = std::fmod(m_position, length);
        return;
    }
    DrainChannel();
    m_state = State::Stopped;
    m_position = 0.0;
}

void Voice::Sync(AudioDevice* device, const VoiceParams& params, int priority) {
    if (hasChannel()) {
        m_device->Apply(m_channel, params);
    } else if (m_state == State::Playing) {
        // Passes false, so a routine update never takes another voice's channel as Play and Resume
        // may.
        Begin(device, params, priority, false);
    }
}

void Voice::Begin(AudioDevice* device, const VoiceParams& params, int priority, bool mayTakeOthers) {
    if (device == nullptr || m_clip->samples() == 0) {
        return;
    }
    const int channel = device->Acquire(*this, priority, mayTakeOthers);
    if (channel < 0) {
        return;
    }
    m_device = device;
    m_channel = channel;
    m_device->Start(m_channel, m_clip, m_position, params);
}

void Voice::ReleaseChannel() {
    if (hasChannel()) {
        m_device->Release(m_channel);
    }
    m_channel = -1;
    m_device = nullptr;
}

void Voice::DrainChannel() {
    if (hasChannel()) {
        m_device->Drain(m_channel);
    }
    m_channel = -1;
    m_device = nullptr;
}

}  // namespace engine::audio
