/*
 * Builds a two-state animator that flashes an image by driving its alpha. The idle state keeps
 * alpha at 0, the trigger switches to the flash, and the flash returns to idle by itself once its
 * clip has played.
 */
#include "content/animators/BlinkController.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/core/AnimationCurve.h"

namespace content {
namespace {

using engine::AnimationCurve;
using engine::anim::AnimationClip;

constexpr float kBlinkSeconds = 0.3f;

std::shared_ptr<AnimationClip> AlphaClip(std::string name, const AnimationCurve& alpha) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), kBlinkSeconds, false);
    clip->SetPropertyCurve("", "Image", "color.a", alpha);
    return clip;
}

}  // namespace

using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorController;
using engine::anim::AnimatorControllerParameterType;

std::shared_ptr<AnimatorController> BlinkController() {
    auto controller = std::make_shared<AnimatorController>("StatBarBlink");
    controller->AddParameter("Blink", AnimatorControllerParameterType::Trigger);
    auto& machine = controller->AddLayer("Base Layer").stateMachine;
    machine.AddState("Idle", AlphaClip("BlinkIdle", AnimationCurve::Constant(0.0f, kBlinkSeconds, 0.0f)))
        .AddTransition("Blink")
        .AddCondition(AnimatorConditionMode::If, 0.0f, "Blink");
    // Alpha climbs from 0 to 0.8 at 0.15 s, and the added key brings it back to 0 at 0.3 s. Ending
    // at the idle value keeps the return from jumping.
    AnimationCurve flash = AnimationCurve::Linear(0.0f, 0.0f, kBlinkSeconds * 0.5f, 0.8f);
    flash.AddKey(kBlinkSeconds, 0.0f);
    auto& back = machine.AddState("Blink", AlphaClip("BlinkFlash", flash)).AddTransition("Idle");
    back.hasExitTime = true;
    // Counted in clip lengths, so 1.0 leaves after the full 0.3 s.
    back.exitTime = 1.0f;
    // Both transitions switch at once; a blend would mix the flash with the idle zero and dim it.
    for (const auto& state : machine.states) {
        for (auto& transition : state->transitions)
            transition.duration = 0.0f;
    }
    controller->Validate();
    return controller;
}

}  // namespace content
