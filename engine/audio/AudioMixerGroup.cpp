/*
 * Holds a group's volume and computes the gain it passes on through its chain of parents.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

AudioMixerGroup::AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer,
                                 std::shared_ptr<AudioMixerGroup> parent)
    : m_name(std::move(name)), m_mixer(std::move(mixer)), m_parent(std::move(parent)) {}

void AudioMixerGroup::SetVolume(float volume) {
    if (std::isfinite(volume)) {
        m_volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

// Walks from this group up to the root on each call, so a parent's change takes effect at once. A
// group at 0.5 under a master at 0.8 gives 0.4.
float AudioMixerGroup::effectiveVolume() const {
    float volume = 1.0f;
    for (const AudioMixerGroup* group = this; group != nullptr; group = group->m_parent.get()) {
        if (group->m_mute) {
            return 0.0f;
        }
        volume *= group->m_volume;
    }
    return volume;
}

}  // namespace engine::audio
