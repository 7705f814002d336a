/*
 * Builds the animator for a sliding cabin door with one shut state and one slide. The trigger
 * starts the slide from any state, and the door is back in the shut state after one full clip.
 * Both clips are made from the caller's door position, so a controller fits only doors that rest
 * at that position.
 */
#include "content/animators/HelicopterCabinController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/core/Vector3.h"

namespace content {
namespace {

using engine::Vector3;
using engine::anim::AnimationClip;

// Metres the door slides back.
constexpr float kSlide = 0.9f;

std::shared_ptr<AnimationClip> Slide(const Vector3& shut) {
    auto clip = std::make_shared<AnimationClip>("CabinSlide", kHelicopterCabinSeconds, false);
    // Position keys hold whole positions, not offsets, so the slide is added to the shut place: z
    // = 2.0 shut gives z = 1.1 open.
    const Vector3 open = shut + Vector3(0.0f, 0.0f, -kSlide);
    // Opens in 0.4 s, waits until 1.0 s, and ends exactly where it began, so the instant switch to
    // the shut clip shows no jump.
    clip->SetPositionKeys("CabinDoor", {{0.0f, shut}, {0.4f, open}, {1.0f, open}, {kHelicopterCabinSeconds, shut}});
    return clip;
}

std::shared_ptr<AnimationClip> Shut(const Vector3& shut) {
    auto clip = std::make_shared<AnimationClip>("CabinShut", 0.5f, true);
    clip->SetPositionKeys("CabinDoor", {{0.0f, shut}});
    return clip;
}

}  // namespace

using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorController;
using engine::anim::AnimatorControllerParameterType;

std::shared_ptr<AnimatorController> HelicopterCabinController(const Vector3& doorPosition) {
    auto controller = std::make_shared<AnimatorController>("HelicopterCabin");
    controller->AddParameter("EnterIn", AnimatorControllerParameterType::Bool);
    controller->AddParameter("Open", AnimatorControllerParameterType::Trigger);
    auto& machine = controller->AddLayer("Base Layer").stateMachine;
    machine.AddState("Closed", Shut(doorPosition));
    machine.AddState("Slide", Slide(doorPosition));
    machine.defaultState = "Closed";
    auto& in = machine.AddAnyStateTransition("Slide");
    in.duration = 0.0f;
    in.AddCondition(AnimatorConditionMode::If, 0.0f, "Open");
    // Looks the state up by name, so it has to be added first.
    auto& out = machine.FindState("Slide")->AddTransition("Closed");
    out.hasExitTime = true;
    out.exitTime = 1.0f;
    out.duration = 0.0f;
    controller->Validate();
    return controller;
}

}  // namespace content
