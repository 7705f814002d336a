/*
 * Builds the animator that brings a humanoid rig from lying to standing. One routine makes both
 * rises, which differ in length and in the way the trunk is turned at the start. Each is entered
 * through a bool of the same name as its state, and no transition leads back to the lying state.
 */
#include "content/animators/GetUpController.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace content {
namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::anim::AnimationClip;

// The hips' rest height in the humanoid rig.
constexpr float kStandingHips = 0.95f;
constexpr float kLyingHips = 0.15f;

// Rises from lying with the trunk bent `trunk` degrees about the body's right axis (negative: on the back)
// to standing, the knees drawn in halfway.
std::shared_ptr<AnimationClip> RiseClip(const std::string& name, float length, float trunk) {
    auto clip = std::make_shared<AnimationClip>(name, length, false);
    // Hips climb from 0.15 through 0.45 at half time to 0.95, so the second half lifts them
    // further than the first.
    clip->SetPositionKeys("metarig/hips", {{0.0f, {0.0f, kLyingHips, 0.0f}},
                                           {length * 0.5f, {0.0f, kLyingHips + 0.3f, 0.0f}},
                                           {length, {0.0f, kStandingHips, 0.0f}}});
    // The trunk is mostly upright by half time: a start of -90 degrees has come to -27 there, and
    // 90 to 27.
    clip->SetRotationKeys("metarig/hips", {{0.0f, Quaternion::Euler(trunk, 0.0f, 0.0f)},
                                           {length * 0.5f, Quaternion::Euler(trunk * 0.3f, 0.0f, 0.0f)},
                                           {length, Quaternion::identity()}});
    for (const char* side : {".L", ".R"}) {
        // Bones are addressed by their full path with the side's suffix on each limb, as in
        // "metarig/hips/thigh.L/shin.L"; renaming or moving a bone in the rig means changing these
        // strings.
        const std::string thigh = std::string("metarig/hips/thigh") + side;
        const std::string shin = thigh + "/shin" + side;
        // Thigh and shin bend in opposite directions, -70 and 90 degrees at half time, which folds
        // the knee. Both legs start and end straight.
        clip->SetRotationKeys(thigh, {{0.0f, Quaternion::identity()},
                                      {length * 0.5f, Quaternion::Euler(-70.0f, 0.0f, 0.0f)},
                                      {length, Quaternion::identity()}});
        clip->SetRotationKeys(shin, {{0.0f, Quaternion::identity()},
                                     {length * 0.5f, Quaternion::Euler(90.0f, 0.0f, 0.0f)},
                                     {length, Quaternion::identity()}});
    }
    return clip;
}

}  // namespace

std::shared_ptr<engine::anim::AnimatorController> GetUpController() {
    using namespace engine::anim;
    auto controller = std::make_shared<AnimatorController>("GetUp");
    controller->AddParameter("GetUpFromBack", AnimatorControllerParameterType::Bool);
    controller->AddParameter("GetUpFromChest", AnimatorControllerParameterType::Bool);
    AnimatorStateMachine& machine = controller->AddLayer("Base Layer").stateMachine;
    // Holds whatever pose the bones have until a get-up starts; each get-up holds its last, standing frame.
    machine.AddState("Lying", std::make_shared<AnimationClip>("Lying", 1.0f, true));
    machine.AddState("GetUpFromBack", RiseClip("GetUpFromBack", kGetUpFromBackLength, -90.0f));
    machine.AddState("GetUpFromChest", RiseClip("GetUpFromChest", kGetUpFromChestLength, 90.0f));
    machine.defaultState = "Lying";
    // The same string names the state and its bool, so the two must be renamed together.
    for (const char* getUp : {"GetUpFromBack", "GetUpFromChest"}) {
        AnimatorStateTransition& in = machine.AddAnyStateTransition(getUp);
        in.AddCondition(AnimatorConditionMode::If, 0.0f, getUp);
        in.duration = 0.0f;
        // The bool may stay true during the rise, and without this the transition could keep
        // re-entering its own state and restart the clip. It does not stop a switch to the other
        // get-up, so set only one bool at a time.
        in.canTransitionToSelf = false;
    }
    return controller;
}

}  // namespace content
