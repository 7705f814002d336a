#include "content/animators/HumanoidClipGenerator.h"

#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"

namespace content {
namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using engine::anim::AnimationClip;
using engine::anim::PositionKey;
using engine::anim::RotationKey;

constexpr int kSamples = 8;
// The hips' rest height in the humanoid rig, and the shoulder's.
constexpr float kHipsHeight = 0.95f;
constexpr float kShoulderHeight = 1.45f;

float Phase(int sample) {
    return static_cast<float>(sample) / kSamples;
}

// 0 → 1 → 0 over a strike: out fast, back slower.
float StrikeCurve(float phase) {
    return phase < 0.35f ? phase / 0.35f : Mathf::Max(0.0f, 1.0f - (phase - 0.35f) / 0.65f);
}

std::vector<RotationKey> PitchKeys(float length, float (*curve)(float), float amplitude, float bias = 0.0f) {
    std::vector<RotationKey> keys;
    for (int i = 0; i <= kSamples; ++i) {
        keys.push_back(
            {Phase(i) * length, Quaternion::Euler(bias + amplitude * curve(Phase(i)), 0.0f, 0.0f)});
    }
    return keys;
}

float Wave(float phase) {
    return Mathf::Sin(phase * 2.0f * Mathf::PI);
}
float NegWave(float phase) {
    return -Wave(phase);
}
float KneeLeft(float phase) {
    return Mathf::Max(0.0f, Wave(phase));
}
float KneeRight(float phase) {
    return Mathf::Max(0.0f, -Wave(phase));
}

const char* Suffix(bool left) {
    return left ? ".L" : ".R";
}

void Stride(AnimationClip& clip, const ClipSpec& spec) {
    const float swing = 20.0f + 35.0f * spec.height;
    const float knee = 30.0f + 70.0f * spec.height;
    const float arm = 15.0f + 40.0f * spec.height;
    clip.SetRotationKeys("thigh.L", PitchKeys(spec.length, NegWave, swing));
    clip.SetRotationKeys("thigh.R", PitchKeys(spec.length, Wave, swing));
    clip.SetRotationKeys("shin.L", PitchKeys(spec.length, KneeLeft, knee));
    clip.SetRotationKeys("shin.R", PitchKeys(spec.length, KneeRight, knee));
    clip.SetRotationKeys("upper_arm.L", PitchKeys(spec.length, Wave, arm));
    clip.SetRotationKeys("upper_arm.R", PitchKeys(spec.length, NegWave, arm));
    std::vector<PositionKey> hips;
    const float bob = 0.02f + 0.06f * spec.height;
    for (int i = 0; i <= kSamples; ++i) {
        const float drop = bob * 0.5f * (1.0f - Mathf::Cos(Phase(i) * 4.0f * Mathf::PI));
        hips.push_back({Phase(i) * spec.length, Vector3(0.0f, kHipsHeight - drop, 0.0f)});
    }
    clip.SetPositionKeys("hips", std::move(hips));
}

// The limb swings forward-up until it points at `height`: an arm from the shoulder, a leg from the hips.
void Strike(AnimationClip& clip, const ClipSpec& spec, bool arm) {
    const float pivot = arm ? kShoulderHeight : kHipsHeight;
    const float reach = arm ? 0.6f : 0.9f;
    // Degrees from hanging straight down to pointing at the height, forwards (negative pitch).
    const float lift = Mathf::Clamp(Mathf::Atan2(reach, pivot - spec.height) * Mathf::Rad2Deg, 10.0f, 170.0f);
    const bool both = spec.side == ClipSide::Both || spec.limb == ClipLimb::BothArms;
    for (const bool left : {true, false}) {
        const bool moves = both || (spec.side == ClipSide::Left) == left;
        if (!moves) {
            continue;
        }
        const std::string upper = std::string(arm ? "upper_arm" : "thigh") + Suffix(left);
        const std::string lower = std::string(arm ? "forearm" : "shin") + Suffix(left);
        clip.SetRotationKeys(upper, PitchKeys(spec.length, StrikeCurve, -lift));
        // The elbow or knee is bent on the way out and straight at the blow.
        clip.SetRotationKeys(lower, {{0.0f, Quaternion::Euler(arm ? -60.0f : 60.0f, 0.0f, 0.0f)},
                                     {spec.length * 0.35f, Quaternion::identity()},
                                     {spec.length, Quaternion::Euler(arm ? -60.0f : 60.0f, 0.0f, 0.0f)}});
    }
    clip.SetPositionKeys("hips", {{0.0f, Vector3(0.0f, kHipsHeight, 0.0f)}});
}

void Pose(AnimationClip& clip, const ClipSpec& spec) {
    const float bend = 50.0f * spec.height;
    for (const bool left : {true, false}) {
        clip.SetRotationKeys(std::string("thigh") + Suffix(left),
                             {{0.0f, Quaternion::Euler(-bend, 0.0f, 0.0f)}});
        clip.SetRotationKeys(std::string("shin") + Suffix(left),
                             {{0.0f, Quaternion::Euler(bend * 2.0f, 0.0f, 0.0f)}});
    }
    clip.SetPositionKeys("hips", {{0.0f, Vector3(0.0f, kHipsHeight - 0.3f * spec.height, 0.0f)}});
}

}  // namespace

std::shared_ptr<AnimationClip> GenerateClip(const ClipSpec& spec) {
    auto clip = std::make_shared<AnimationClip>(spec.name, spec.length, spec.loop);
    switch (spec.limb) {
        case ClipLimb::Stride:
            Stride(*clip, spec);
            break;
        case ClipLimb::Arm:
        case ClipLimb::BothArms:
            Strike(*clip, spec, true);
            break;
        case ClipLimb::Leg:
            Strike(*clip, spec, false);
            break;
        case ClipLimb::Pose:
            Pose(*clip, spec);
            break;
    }
    if (spec.rootMotion) {
        clip->SetRootVelocity(spec.rootVelocity);
    }
    return clip;
}

}  // namespace content
