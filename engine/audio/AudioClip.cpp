#include "engine/audio/AudioClip.h"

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

AudioClip::AudioClip(std::string name, std::vector<float> samples, int32_t channels, int32_t frequency)
    : m_name(std::move(name)),
      m_data(std::move(samples)),
      m_channels(channels),
      m_frequency(frequency),
      m_frames(static_cast<int32_t>(m_data.size() / static_cast<size_t>(channels))),
      m_length(static_cast<float>(static_cast<double>(m_frames) / frequency)),
      m_serial(g_nextSerial.fetch_add(1)) {}

}  // namespace engine::audio
