#pragma once

namespace engine {

// One key of an AnimationCurve. The tangents are slopes (value per unit of time) on the way into
// and out of the key; an infinite out-tangent holds the key's value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    constexpr bool operator==(const Keyframe&) const = default;
};

}  // namespace engine
