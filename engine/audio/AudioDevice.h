#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/VoiceParams.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::audio {

class AudioClip;
class Voice;

// The output device and its context, a fixed set of channels (library sources) that voices borrow,
// and the clips uploaded as buffers. Only the module owns one; with no device there is none.
class AudioDevice {
public:
    // The library's device and context, opaque outside the source file.
    struct Handles;

    // Null unless the output is Device or Loopback and the device opens; a failure is logged.
    static std::unique_ptr<AudioDevice> Open(const AudioSettings& settings);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool loopback() const { return m_loopback; }
    // Loopback: the mixing rate; otherwise what the device reports.
    int sampleRate() const { return m_sampleRate; }
    int channelCount() const { return static_cast<int>(m_channels.size()); }
    int channelsInUse() const;

    // A channel for `owner`: a free one, else one that only plays out an ended clip, else (when
    // allowed) the one of the least important voice whose priority number is greater. -1 when none.
    int Acquire(Voice& owner, int priority, bool mayTakeOthers);
    // Silences the channel at once and frees it.
    void Release(int channel);
    // The owner is done with it; it plays out what it holds and frees itself.
    void Drain(int channel);

    void Start(int channel, const std::shared_ptr<AudioClip>& clip, double offset, const VoiceParams& params);
    void Pause(int channel);
    void Resume(int channel);
    void SetOffset(int channel, double seconds);
    void Apply(int channel, const VoiceParams& params);
    void SetListener(const Vector3& position, const Quaternion& rotation);

    // Loopback only: mixes `frames` frames and appends them to `out` as interleaved stereo floats.
    void Render(int64_t frames, std::vector<float>& out);
    // Frees channels that have played out and buffers whose clips are gone.
    void Maintain();

private:
    struct Channel {
        unsigned int source = 0;
        Voice* owner = nullptr;
        int priority = 0;
        // Keeps the clip, and so its buffer, alive while the channel may still read it.
        std::shared_ptr<const AudioClip> clip;
        bool draining = false;
        bool busy() const { return owner != nullptr || draining; }
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned int id = 0;
    };

    AudioDevice(std::unique_ptr<Handles> handles, bool loopback, int sampleRate, int voiceCount);
    int FindVictim(int priority, bool mayTakeOthers) const;
    void Silence(Channel& channel);
    unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);
    void CheckErrors(const char* what);

    std::unique_ptr<Handles> m_handles;
    bool m_loopback;
    int m_sampleRate;
    std::vector<Channel> m_channels;
    std::unordered_map<uint64_t, Buffer> m_buffers;
    // Whether stereo clips can be panned as 3D sounds too (otherwise the library plays them as they are).
    bool m_canSpatializeStereo = false;
    bool m_reportedError = false;
};

}  // namespace engine::audio
