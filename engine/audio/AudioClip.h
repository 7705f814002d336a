#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

// A sound as float PCM in [-1, 1], interleaved by channel. Clips are immutable and shared: every
// source that plays one holds the same object, and the audio device uploads it once.
class AudioClip {
public:
    // Throws std::invalid_argument unless there are 1 or 2 channels, a positive frequency and whole frames.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int32_t channels,
                                             int32_t frequency);

    // A clip of known size whose samples `make` produces on a thread of its own, started at once:
    // what is long to synthesise (music) does not hold up the start. Reading the samples waits
    // for them; everything else (length, frames) is known at once. `make` must return
    // frames * channels samples, or reading them throws std::logic_error.
    static std::shared_ptr<AudioClip> CreateInBackground(std::string name, int32_t frames, int32_t channels,
                                                         int32_t frequency,
                                                         std::function<std::vector<float>()> make);

    const std::string& name() const { return m_name; }
    // Seconds: frames / frequency, known from the data alone, with or without a device.
    float length() const { return m_length; }
    double lengthAsDouble() const { return static_cast<double>(m_frames) / m_frequency; }
    int32_t channels() const { return m_channels; }
    // Sample frames per second.
    int32_t frequency() const { return m_frequency; }
    // The number of sample frames (one sample for every channel each).
    int32_t samples() const { return m_frames; }
    std::span<const float> data() const;
    // Unique within a run; keys the device's buffer cache.
    uint64_t serial() const { return m_serial; }

private:
    AudioClip(std::string name, std::vector<float> samples, int32_t channels, int32_t frequency);
    AudioClip(std::string name, int32_t frames, int32_t channels, int32_t frequency,
              std::future<std::vector<float>> pending);

    std::string m_name;
    // Filled once from m_pending, the first time the samples are read, when made in the background.
    mutable std::vector<float> m_data;
    mutable std::future<std::vector<float>> m_pending;
    mutable std::once_flag m_taken;
    bool m_inBackground = false;
    int32_t m_channels;
    int32_t m_frequency;
    int32_t m_frames;
    float m_length;
    uint64_t m_serial;
};

}  // namespace engine::audio
