/*
 * Creates a mixer with its master group and adds or finds further groups.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioMixerGroup.h"

namespace engine::audio {

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
    // The master must be the first entry, as master() returns the front. Groups refer to the mixer
    // weakly, so the two do not keep each other alive.
    mixer->m_groups.push_back(std::make_shared<AudioMixerGroup>("Master", mixer, nullptr));
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    auto group =
        std::make_shared<AudioMixerGroup>(std::move(name), weak_from_this(), parent ? parent : master());
    m_groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    // Names may repeat; the earliest added wins.
    for (const auto& group : m_groups) {
        if (group->name() == name) {
            return group;
        }
    }
    return nullptr;
}

}  // namespace engine::audio
