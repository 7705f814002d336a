/*
 * Builds sound clips, either from samples already at hand or from a function run on another
 * thread. Both factories check their arguments before constructing anything, and each clip takes
 * the next number from a shared atomic counter. Frame count and length are fixed at construction,
 * while background samples are fetched by the first data() call, which blocks until they are
 * ready.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

namespace engine::audio {
namespace {
std::atomic<uint64_t> g_nextSerial{1};

void Validate(const std::string& name, size_t sampleCount, int32_t channels, int32_t frequency) {
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("Audio clip \"" + name + "\" must have 1 or 2 channels.");
    }
    if (frequency <= 0) {
        throw std::invalid_argument("Audio clip \"" + name + "\" needs a positive frequency.");
    }
    if (sampleCount % static_cast<size_t>(channels) != 0) {
        throw std::invalid_argument("Audio clip \"" + name + "\" does not hold whole frames.");
    }
    // Frame counts are stored as int32_t, so a longer clip would overflow m_frames.
    if (sampleCount / static_cast<size_t>(channels) >
        static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::invalid_argument("Audio clip \"" + name + "\" is too long.");
    }
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int32_t channels,
                                             int32_t frequency) {
    Validate(name, samples.size(), channels, frequency);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::CreateInBackground(std::string name, int32_t frames, int32_t channels,
                                                         int32_t frequency,
                                                         std::function<std::vector<float>()> make) {
    // The clamps keep a negative count from turning into a huge size_t. A bad channel count still
    // reaches Validate unchanged, and negative frames are refused just below, before the thread
    // starts.
    Validate(name, static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(std::max(channels, 1)), channels,
             frequency);
    if (frames < 0) {
        throw std::invalid_argument("Audio clip \"" + name + "\" cannot have a negative length.");
    }
    // The future of a std::async thread waits for it when destroyed, so dropping an unread clip
    // blocks until `make` returns.
    auto pending = std::async(std::launch::async, std::move(make));
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, channels, frequency, std::move(pending)));
}

AudioClip::AudioClip(std::string name, int32_t frames, int32_t channels, int32_t frequency,
                     std::future<std::vector<float>> pending)
    : m_name(std::move(name)),
      m_pending(std::move(pending)),
      m_inBackground(true),
      m_channels(channels),
      m_frequency(frequency),
      m_frames(frames),
      m_length(static_cast<float>(static_cast<double>(frames) / frequency)),
      m_serial(g_nextSerial.fetch_add(1)) {}

std::span<const float> AudioClip::data() const {
    if (m_inBackground) {
        // Concurrent first readers wait here until one of them has moved the samples into m_data;
        // later calls pass straight through.
        std::call_once(m_taken, [this] {
            std::vector<float> made = m_pending.get();
            if (made.size() != static_cast<size_t>(m_frames) * static_cast<size_t>(m_channels)) {
                throw std::logic_error("Audio clip \"" + m_name + "\" was made with another length than it gave.");
            }
            m_data = std::move(made);
        });
    }
    return m_data;
}

// m_frames counts m_data because `samples` has been moved from by then, which relies on m_data
// being declared before it. With 88200 stereo samples at 44100 Hz this gives 44100 frames and 1
// second.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int32_t channels, int32_t frequency)
    : m_name(std::move(name)),
      m_data(std::move(samples)),
      m_channels(channels),
      m_frequency(frequency),
      m_frames(static_cast<int32_t>(m_data.size() / static_cast<size_t>(channels))),
      m_length(static_cast<float>(static_cast<double>(m_frames) / frequency)),
      m_serial(g_nextSerial.fetch_add(1)) {}

}  // namespace engine::audio
