#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Keyframe.h"

namespace engine {

// A designer's curve of value over time: cubic Hermite segments between keys sorted by time,
// held at the first and last key's value outside them. A default curve is linear from (0, 0) to
// (1, 1); a curve without keys evaluates to 0.
class AnimationCurve {
public:
    AnimationCurve();
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: starts and ends slowly.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Adds a key with tangents that follow its neighbours; returns its index, or -1 when a key
    // already stands at that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    // Replaces the key at index and keeps the keys sorted; returns its new index.
    int MoveKey(int index, const Keyframe& key);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_.at(static_cast<size_t>(index)); }

private:
    int InsertAt(std::vector<Keyframe>::const_iterator position, const Keyframe& key);
    static float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time);
    // The slope through the neighbours of the key at index.
    float SmoothTangentAt(size_t index) const;

    std::vector<Keyframe> keys_;
};

}  // namespace engine
