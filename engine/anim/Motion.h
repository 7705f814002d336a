#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::anim {

class AnimationClip;

// A clip of a motion with its share of the motion's pose for the current parameters.
struct WeightedClip {
    const AnimationClip* clip = nullptr;
    float weight = 0.0f;
    bool mirror = false;
};

// Reads a float parameter by hash; blend trees choose their clips' weights with it.
using ParameterReader = std::function<float(int32_t nameHash)>;

// What a state plays: a clip or a blend tree of motions. Motions are shared assets.
class Motion {
public:
    virtual ~Motion() = default;

    std::string name;

    // Adds the clips this motion plays for these parameters, their weights scaled by `weight`.
    virtual void CollectClips(const ParameterReader& parameters, float weight, bool mirror,
                              std::vector<WeightedClip>& clips) const = 0;
    virtual bool isLooping() const = 0;
    // Every clip that the motion may play, for binding.
    virtual void CollectAllClips(std::vector<const AnimationClip*>& clips) const = 0;

protected:
    Motion() = default;
    explicit Motion(std::string name) : name(std::move(name)) {}
};

}  // namespace engine::anim
