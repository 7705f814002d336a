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
// A swimming body's origin sits this far under the water surface (the body's swim offset), so the
// hips lie just below it and the back breaks the surface.
constexpr float kSwimSurfaceHeight = 1.6f;
constexpr float kSwimHipsHeight = kSwimSurfaceHeight - 0.12f;
// Metres a climber rises per cycle of both hands, which sets how many strokes a climb clip holds.
constexpr float kClimbCycleRise = 1.2f;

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

// Rotation keys of a bone from a function of the phase (0 to 1 over the clip); a full turn of a limb
// needs the finer sampling so that no key step takes the long way round.
template <class F>
std::vector<RotationKey> SampledKeys(float length, int samples, F&& rotation) {
    std::vector<RotationKey> keys;
    for (int i = 0; i <= samples; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(samples);
        keys.push_back({phase * length, rotation(phase)});
    }
    return keys;
}

template <class F>
std::vector<PositionKey> SampledPositions(float length, int samples, F&& position) {
    std::vector<PositionKey> keys;
    for (int i = 0; i <= samples; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(samples);
        keys.push_back({phase * length, position(phase)});
    }
    return keys;
}

float Cycle(float phase) {
    return Mathf::Sin(phase * 2.0f * Mathf::PI);
}

// Face-down crawl: the trunk lies along the stroke with the head forward, rolling a little with each
// pull; the arms turn over in full circles half a cycle apart, sweeping wide on the way back over the
// water; the legs flutter twice a stroke.
void Swim(AnimationClip& clip, const ClipSpec& spec) {
    constexpr int kFine = 24;
    const float length = spec.length;
    clip.SetPositionKeys("hips", SampledPositions(length, kFine, [](float p) {
                             return Vector3(0.0f, kSwimHipsHeight + 0.02f * Cycle(2.0f * p), 0.0f);
                         }));
    clip.SetRotationKeys("hips", SampledKeys(length, kFine, [](float p) {
                             return Quaternion::Euler(80.0f, 0.0f, 0.0f) *
                                    Quaternion::Euler(0.0f, 12.0f * Cycle(p), 0.0f);
                         }));
    for (const bool left : {true, false}) {
        const float offset = left ? 0.0f : 0.5f;
        // Outwards is -z roll on the left arm, +z on the right.
        const float outwards = left ? -1.0f : 1.0f;
        clip.SetRotationKeys(std::string("upper_arm") + Suffix(left),
                             SampledKeys(length, kFine, [offset, outwards](float p) {
                                 const float q = p + offset - Mathf::Floor(p + offset);
                                 // From overhead (-180) the pull runs under the chest to the hip (0), the
                                 // recovery on over the back to overhead again.
                                 const float sweep = q > 0.5f ? 30.0f * Cycle(q - 0.5f) : 0.0f;
                                 return Quaternion::Euler(-180.0f + 360.0f * q, 0.0f, outwards * sweep);
                             }));
        clip.SetRotationKeys(std::string("forearm") + Suffix(left),
                             SampledKeys(length, kFine, [offset](float p) {
                                 const float q = p + offset - Mathf::Floor(p + offset);
                                 // Bent in the pull, and more on the way back so the elbow leads and
                                 // the hand stays low over the water.
                                 const float bend = q < 0.5f ? 40.0f * Cycle(q) : 70.0f * Cycle(q - 0.5f);
                                 return Quaternion::Euler(-10.0f - bend, 0.0f, 0.0f);
                             }));
        const float kick = left ? 1.0f : -1.0f;
        clip.SetRotationKeys(std::string("thigh") + Suffix(left), SampledKeys(length, kFine, [kick](float p) {
                                 return Quaternion::Euler(5.0f + 18.0f * kick * Cycle(2.0f * p), 0.0f, 0.0f);
                             }));
        clip.SetRotationKeys(std::string("shin") + Suffix(left), SampledKeys(length, kFine, [kick](float p) {
                                 return Quaternion::Euler(
                                     10.0f + 25.0f * Mathf::Max(0.0f, kick * Cycle(2.0f * p)), 0.0f, 0.0f);
                             }));
    }
}

// Treading water upright with the head clear: the arms held out to the sides scull back and forth and
// the legs pedal slowly.
void Tread(AnimationClip& clip, const ClipSpec& spec) {
    const float length = spec.length;
    clip.SetPositionKeys("hips", SampledPositions(length, kSamples, [](float p) {
                             return Vector3(0.0f, kHipsHeight + 0.03f * Cycle(2.0f * p), 0.0f);
                         }));
    clip.SetRotationKeys("hips", {{0.0f, Quaternion::Euler(12.0f, 0.0f, 0.0f)}});
    for (const bool left : {true, false}) {
        const float side = left ? -1.0f : 1.0f;
        clip.SetRotationKeys(std::string("upper_arm") + Suffix(left),
                             SampledKeys(length, kSamples, [side](float p) {
                                 return Quaternion::Euler(0.0f, -side * 25.0f * Cycle(p), side * 65.0f);
                             }));
        clip.SetRotationKeys(std::string("forearm") + Suffix(left),
                             {{0.0f, Quaternion::Euler(-25.0f, 0.0f, 0.0f)}});
        const float offset = left ? 0.0f : 0.5f;
        clip.SetRotationKeys(std::string("thigh") + Suffix(left),
                             SampledKeys(length, kSamples, [offset](float p) {
                                 return Quaternion::Euler(-35.0f + 20.0f * Cycle(p + offset), 0.0f, 0.0f);
                             }));
        clip.SetRotationKeys(
            std::string("shin") + Suffix(left), SampledKeys(length, kSamples, [offset](float p) {
                return Quaternion::Euler(55.0f + 20.0f * Cycle(p + offset + 0.25f), 0.0f, 0.0f);
            }));
    }
}

// Facing the wall: both hands up on it, the legs a little bent. A moving climb reaches with one hand
// while the other pulls down to the shoulder, the opposite foot stepping up as the hand goes; climbing
// down plays the stroke backwards, and climbing sideways leans the reach into the direction.
void Climb(AnimationClip& clip, const ClipSpec& spec) {
    const Vector3 velocity = spec.rootVelocity;
    const float speed = velocity.magnitude();
    if (speed <= 0.0f) {
        clip.SetPositionKeys("hips", {{0.0f, Vector3(0.0f, kHipsHeight, 0.0f)}});
        for (const bool left : {true, false}) {
            const float inwards = left ? 8.0f : -8.0f;
            clip.SetRotationKeys(std::string("upper_arm") + Suffix(left),
                                 {{0.0f, Quaternion::Euler(-155.0f, 0.0f, inwards)}});
            clip.SetRotationKeys(std::string("forearm") + Suffix(left),
                                 {{0.0f, Quaternion::Euler(-30.0f, 0.0f, 0.0f)}});
            clip.SetRotationKeys(std::string("thigh") + Suffix(left),
                                 {{0.0f, Quaternion::Euler(-20.0f, 0.0f, 0.0f)}});
            clip.SetRotationKeys(std::string("shin") + Suffix(left),
                                 {{0.0f, Quaternion::Euler(35.0f, 0.0f, 0.0f)}});
        }
        return;
    }
    const float length = spec.length;
    const float cycles = Mathf::Max(1.0f, Mathf::Round(speed * length / kClimbCycleRise));
    const float backwards = velocity.y < 0.0f ? -1.0f : 1.0f;
    const float sideways =
        Mathf::Abs(velocity.x) > Mathf::Abs(velocity.y) ? (velocity.x < 0.0f ? -1.0f : 1.0f) : 0.0f;
    const int samples = kSamples * static_cast<int>(cycles);
    const auto stroke = [cycles, backwards](float p) { return Cycle(backwards * cycles * p); };
    // The body rises with each pull, twice a cycle.
    clip.SetPositionKeys("hips", SampledPositions(length, samples, [stroke](float p) {
                             return Vector3(0.0f, kHipsHeight + 0.04f * Mathf::Abs(stroke(p)), 0.0f);
                         }));
    for (const bool left : {true, false}) {
        // The left hand reaches while the right pulls, and the right foot steps with the left hand.
        const float hand = left ? 1.0f : -1.0f;
        const float lean = sideways * 20.0f;
        clip.SetRotationKeys(std::string("upper_arm") + Suffix(left),
                             SampledKeys(length, samples, [stroke, hand, lean](float p) {
                                 return Quaternion::Euler(-145.0f - 25.0f * hand * stroke(p), 0.0f, lean);
                             }));
        clip.SetRotationKeys(std::string("forearm") + Suffix(left),
                             SampledKeys(length, samples, [stroke, hand](float p) {
                                 return Quaternion::Euler(-45.0f + 35.0f * hand * stroke(p), 0.0f, 0.0f);
                             }));
        clip.SetRotationKeys(std::string("thigh") + Suffix(left),
                             SampledKeys(length, samples, [stroke, hand, sideways](float p) {
                                 const float step = 0.5f * (1.0f - hand * stroke(p));
                                 return Quaternion::Euler(-10.0f - 60.0f * step, 0.0f,
                                                          sideways * 10.0f * step);
                             }));
        clip.SetRotationKeys(std::string("shin") + Suffix(left),
                             SampledKeys(length, samples, [stroke, hand](float p) {
                                 const float step = 0.5f * (1.0f - hand * stroke(p));
                                 return Quaternion::Euler(20.0f + 80.0f * step, 0.0f, 0.0f);
                             }));
    }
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
        case ClipLimb::Swim:
            Swim(*clip, spec);
            break;
        case ClipLimb::Tread:
            Tread(*clip, spec);
            break;
        case ClipLimb::Climb:
            Climb(*clip, spec);
            break;
    }
    if (spec.rootMotion) {
        clip->SetRootVelocity(spec.rootVelocity);
    }
    return clip;
}

}  // namespace content
