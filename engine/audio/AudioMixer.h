#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioMixerGroup;

// A named set of output groups under one master group. Sources name a group as their output; the
// mixer is what a group reports as its owner.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return m_name; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return m_groups.front(); }
    // A new group under `parent` (the master group when null).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                              const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
    // The first group of that name; null when there is none.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return m_groups; }

private:
    explicit AudioMixer(std::string name) : m_name(std::move(name)) {}

    std::string m_name;
    std::vector<std::shared_ptr<AudioMixerGroup>> m_groups;
};

}  // namespace engine::audio
