/*
 * Builds the animator for a pair of car doors from three clips: one that holds both doors shut and
 * one swing for each side. A trigger starts its swing from whatever state is active, and each
 * swing falls back to the shut state when its clip ends.
 */
#include "content/animators/CarDoorController.h"

#include <string>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/core/Quaternion.h"

namespace content {
namespace {

using engine::Quaternion;
using engine::anim::AnimationClip;

// Degrees the door opens to, outwards: the left door turns one way about the hinge, the right the other.
constexpr float kOpenAngle = 65.0f;

// `door` is both the path of the animated object and the start of the clip's name, so it must
// match the door's name in the car.
std::shared_ptr<AnimationClip> Swing(const std::string& door, float sign) {
    auto clip = std::make_shared<AnimationClip>(door + "Swing", kCarDoorSwingSeconds, false);
    const Quaternion shut = Quaternion::identity();
    const Quaternion open = Quaternion::Euler(0.0f, sign * kOpenAngle, 0.0f);
    // The door opens in 0.4 s, stays open until 1.0 s and closes over the last 0.5 s. The swing
    // length must stay above 1.0, or the closing key no longer follows the others.
    clip->SetRotationKeys(door, {{0.0f, shut}, {0.4f, open}, {1.0f, open}, {kCarDoorSwingSeconds, shut}});
    return clip;
}

// Keys both doors, so the shut state sets each of them to its rest rotation whichever one swung
// last.
std::shared_ptr<AnimationClip> Shut() {
    auto clip = std::make_shared<AnimationClip>("DoorsShut", 0.5f, true);
    clip->SetRotationKeys("LeftDoor", {{0.0f, Quaternion::identity()}});
    clip->SetRotationKeys("RightDoor", {{0.0f, Quaternion::identity()}});
    return clip;
}

}  // namespace

using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorController;
using engine::anim::AnimatorControllerParameterType;

std::shared_ptr<AnimatorController> CarDoorController() {
    auto controller = std::make_shared<AnimatorController>("CarDoors");
    controller->AddParameter("EnterInCar", AnimatorControllerParameterType::Bool);
    controller->AddParameter("LeftOpen", AnimatorControllerParameterType::Trigger);
    controller->AddParameter("RightOpen", AnimatorControllerParameterType::Trigger);
    auto& machine = controller->AddLayer("Base Layer").stateMachine;
    machine.AddState("Closed", Shut());
    // Hinged at the front: the left door's free end swings out to -X with a positive turn about Y.
    machine.AddState("LeftSwing", Swing("LeftDoor", 1.0f));
    machine.AddState("RightSwing", Swing("RightDoor", -1.0f));
    machine.defaultState = "Closed";
    for (const auto& [state, trigger] : {std::pair{"LeftSwing", "LeftOpen"}, std::pair{"RightSwing", "RightOpen"}}) {
        // Entering from any state lets a trigger for one door take effect while the other door is
        // still swinging.
        auto& in = machine.AddAnyStateTransition(state);
        in.duration = 0.0f;
        in.AddCondition(AnimatorConditionMode::If, 0.0f, trigger);
    }
    for (const auto& state : machine.states) {
        // The shut state has no way out of its own; without this check it would get a timed
        // transition to itself.
        if (state->name == "Closed")
            continue;
        auto& out = state->AddTransition("Closed");
        out.hasExitTime = true;
        out.exitTime = 1.0f;
        out.duration = 0.0f;
    }
    controller->Validate();
    return controller;
}

}  // namespace content
