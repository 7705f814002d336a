/*
 * Builds the starter clips in code from a few numbers each. Create fills the struct: gaits go
 * through MakeGait, which samples the angle functions with Keys, held poses go through MakePose,
 * and the idle and landing clips are keyed by hand. Tracks find their bones by name, so the
 * strings here must match the names in HumanoidRig's bone table. Hip keys are whole positions, not
 * offsets, based on the 0.95 at which the rig's hips stand.
 */
#include "engine/anim/HumanoidClips.h"

#include <string>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine::anim {
namespace {

constexpr int kSamples = 8;

// A gait: legs swing in opposition, knees bend on the way forward, arms swing against the legs and
// the hips bob twice a cycle. Angles in degrees.
struct Gait {
    // Create fills these members by position, so a changed order can silently shift the numbers of
    // the gaits.
    const char* name;
    float length;
    Vector3 velocity;
    float legSwing;
    float kneeBend;
    float armSwing;
    float bob;
    // Constant bend of hips and knees, for crouching.
    float crouch = 0.0f;
    // Legs swing sideways instead of forwards.
    bool sideways = false;
};

float Phase(int sample) {
    return static_cast<float>(sample) / kSamples;
}

float Wave(float phase) {
    return Mathf::Sin(phase * 2.0f * Mathf::PI);
}

// A negative pitch swings a hanging limb forwards.
float LeftThigh(float phase, const Gait& g) {
    // With CrouchWalk's swing of 20 and crouch of 45, phase 0.25 gives -65 here and -25 in
    // RightThigh, so both thighs stay forward while they alternate.
    return -g.legSwing * Wave(phase) - g.crouch;
}
float RightThigh(float phase, const Gait& g) {
    return g.legSwing * Wave(phase) - g.crouch;
}
float LeftShin(float phase, const Gait& g) {
    // The knee bends further only while its own thigh is swung forwards. Crouch counts twice
    // because the shin hangs from the thigh: -45 at the hip and 90 at the knee leave the shin 45
    // degrees back, which brings the foot under the hips again.
    return g.kneeBend * Mathf::Max(0.0f, Wave(phase)) + g.crouch * 2.0f;
}
float RightShin(float phase, const Gait& g) {
    return g.kneeBend * Mathf::Max(0.0f, -Wave(phase)) + g.crouch * 2.0f;
}
float LeftArm(float phase, const Gait& g) {
    return g.armSwing * Wave(phase);
}
float RightArm(float phase, const Gait& g) {
    return -g.armSwing * Wave(phase);
}

// One cycle of a bone's angle about X (pitch) or Z (roll), sampled at kSamples + 1 keys.
std::vector<RotationKey> Keys(const Gait& gait, float (*angle)(float phase, const Gait&), bool roll) {
    std::vector<RotationKey> keys;
    // The inclusive bound adds a key at phase 1, at the clip's end, with the angle of phase 0, so
    // the loop closes without a jump.
    for (int i = 0; i <= kSamples; ++i) {
        const float degrees = angle(Phase(i), gait);
        const Vector3 euler = roll ? Vector3(0.0f, 0.0f, degrees) : Vector3(degrees, 0.0f, 0.0f);
        keys.push_back({Phase(i) * gait.length, Quaternion::Euler(euler)});
    }
    return keys;
}

std::shared_ptr<AnimationClip> MakeGait(const Gait& gait) {
    auto clip = std::make_shared<AnimationClip>(gait.name, gait.length, true);
    const struct {
        const char* bone;
        float (*angle)(float phase, const Gait&);
        bool swingsSideways;
    } tracks[] = {{"thigh.L", LeftThigh, gait.sideways}, {"thigh.R", RightThigh, gait.sideways},
                  {"shin.L", LeftShin, false},           {"shin.R", RightShin, false},
                  {"upper_arm.L", LeftArm, false},       {"upper_arm.R", RightArm, false}};
    for (const auto& track : tracks) {
        clip->SetRotationKeys(track.bone, Keys(gait, track.angle, track.swingsSideways));
    }
    std::vector<PositionKey> hips;
    for (int i = 0; i <= kSamples; ++i) {
        // The drop runs twice a cycle: Walk's hips stand at 0.95 at phases 0 and 0.5 and sink to
        // 0.92 at 0.25 and 0.75, when the legs are furthest apart. A crouch of 45 lowers them by a
        // further 0.27.
        const float drop =
            gait.bob * 0.5f * (1.0f - Mathf::Cos(Phase(i) * 4.0f * Mathf::PI)) + gait.crouch * 0.006f;
        hips.push_back({Phase(i) * gait.length, Vector3(0.0f, 0.95f - drop, 0.0f)});
    }
    clip->SetPositionKeys("hips", std::move(hips));
    clip->SetRootVelocity(gait.velocity);
    return clip;
}

// A single key per track holds the pose for the whole clip. Thigh and arm are given as forward
// angles and negated here; root velocity is left to the caller.
std::shared_ptr<AnimationClip> MakePose(const char* name, float length, bool loop, float hipsHeight,
                                        float thigh, float shin, float arm) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    for (const char* side : {".L", ".R"}) {
        clip->SetRotationKeys(std::string("thigh") + side, {{0.0f, Quaternion::Euler(-thigh, 0.0f, 0.0f)}});
        clip->SetRotationKeys(std::string("shin") + side, {{0.0f, Quaternion::Euler(shin, 0.0f, 0.0f)}});
        clip->SetRotationKeys(std::string("upper_arm") + side, {{0.0f, Quaternion::Euler(-arm, 0.0f, 0.0f)}});
    }
    clip->SetPositionKeys("hips", {{0.0f, Vector3(0.0f, hipsHeight, 0.0f)}});
    return clip;
}

}  // namespace

HumanoidClips HumanoidClips::Create() {
    HumanoidClips clips;

    clips.idle = std::make_shared<AnimationClip>("Idle", 2.0f, true);
    clips.idle->SetRotationKeys("chest", {{0.0f, Quaternion::identity()},
                                          {1.0f, Quaternion::Euler(-2.0f, 0.0f, 0.0f)},
                                          {2.0f, Quaternion::identity()}});
    clips.idle->SetPositionKeys("hips", {{0.0f, Vector3(0.0f, 0.95f, 0.0f)}});
    clips.idle->SetRootVelocity(Vector3::zero());

    clips.walk = MakeGait({"Walk", 1.0f, {0.0f, 0.0f, kWalkSpeed}, 25.0f, 35.0f, 20.0f, 0.03f});
    clips.run = MakeGait({"Run", 0.7f, {0.0f, 0.0f, kRunSpeed}, 40.0f, 80.0f, 35.0f, 0.06f});
    clips.sprint = MakeGait({"Sprint", 0.55f, {0.0f, 0.0f, kSprintSpeed}, 50.0f, 100.0f, 50.0f, 0.08f});
    clips.strafeLeft =
        MakeGait({"StrafeLeft", 1.0f, {-kStrafeSpeed, 0.0f, 0.0f}, 15.0f, 25.0f, 5.0f, 0.02f, 0.0f, true});
    clips.strafeRight =
        MakeGait({"StrafeRight", 1.0f, {kStrafeSpeed, 0.0f, 0.0f}, 15.0f, 25.0f, 5.0f, 0.02f, 0.0f, true});
    clips.crouchWalk =
        MakeGait({"CrouchWalk", 1.2f, {0.0f, 0.0f, kCrouchSpeed}, 20.0f, 25.0f, 10.0f, 0.02f, 45.0f});

    // The height of 0.68 is where CrouchWalk's hips start (0.95 - 45 * 0.006), so the two
    // crouching clips agree.
    clips.crouchIdle = MakePose("CrouchIdle", 1.0f, true, 0.68f, 45.0f, 90.0f, 10.0f);
    clips.crouchIdle->SetRootVelocity(Vector3::zero());
    clips.jumpUp = MakePose("JumpUp", 0.5f, false, 0.95f, 30.0f, 60.0f, 60.0f);
    clips.fall = MakePose("Fall", 0.8f, true, 0.95f, 15.0f, 30.0f, 120.0f);

    // Legs and hips must straighten over the same 0.4 seconds, or the feet would leave the ground
    // or sink into it.
    clips.land = std::make_shared<AnimationClip>("Land", 0.4f, false);
    for (const char* side : {".L", ".R"}) {
        clips.land->SetRotationKeys(
            std::string("thigh") + side,
            {{0.0f, Quaternion::Euler(-40.0f, 0.0f, 0.0f)}, {0.4f, Quaternion::identity()}});
        clips.land->SetRotationKeys(std::string("shin") + side, {{0.0f, Quaternion::Euler(80.0f, 0.0f, 0.0f)},
                                                                 {0.4f, Quaternion::identity()}});
    }
    clips.land->SetPositionKeys("hips",
                                {{0.0f, Vector3(0.0f, 0.72f, 0.0f)}, {0.4f, Vector3(0.0f, 0.95f, 0.0f)}});
    clips.land->SetRootVelocity(Vector3::zero());
    return clips;
}

}  // namespace engine::anim
