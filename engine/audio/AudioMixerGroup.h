#pragma once

#include <memory>
#include <string>

namespace engine::audio {

class AudioMixer;

// An output group: every source routed to it is multiplied by its volume, and by its parents'.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer,
                    std::shared_ptr<AudioMixerGroup> parent);

    const std::string& name() const { return m_name; }
    // The mixer the group belongs to; null once that mixer is gone.
    std::shared_ptr<AudioMixer> audioMixer() const { return m_mixer.lock(); }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return m_parent; }

    // Linear gain in [0, 1]; writes outside are clamped, a non-finite write is ignored.
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    bool mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }

    // What the group and its parents multiply a source by: 0 when any of them is muted.
    float effectiveVolume() const;

private:
    std::string m_name;
    std::weak_ptr<AudioMixer> m_mixer;
    std::shared_ptr<AudioMixerGroup> m_parent;
    float m_volume = 1.0f;
    bool m_mute = false;
};

}  // namespace engine::audio
