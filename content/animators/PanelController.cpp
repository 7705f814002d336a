/*
 * Builds a two-state animator controller that the bool "Open" flips back and forth. Both states
 * write the same two scale properties, "Closed" holding 1 and "Opened" easing from 0.9 up to 1, so
 * neither depends on the size the other left.
 */
#include "content/animators/PanelController.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/core/AnimationCurve.h"

namespace content {
namespace {

using engine::AnimationCurve;
using engine::anim::AnimationClip;

// How long a panel takes to grow to its full size when it opens.
constexpr float kOpenSeconds = 0.2f;
constexpr float kOpenStartScale = 0.9f;

// Scales the panel's own rectangle (the animator's object) by the curve on both axes.
std::shared_ptr<AnimationClip> ScaleClip(std::string name, float length, const AnimationCurve& scale) {
    // Does not loop, or an open panel would keep shrinking and growing again.
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, false);
    clip->SetPropertyCurve("", "RectTransform", "localScale.x", scale);
    clip->SetPropertyCurve("", "RectTransform", "localScale.y", scale);
    return clip;
}

}  // namespace

using engine::anim::AnimatorConditionMode;
using engine::anim::AnimatorController;
using engine::anim::AnimatorControllerParameterType;

std::shared_ptr<AnimatorController> PanelController() {
    auto controller = std::make_shared<AnimatorController>("Panel");
    controller->AddParameter("Open", AnimatorControllerParameterType::Bool);
    auto& machine = controller->AddLayer("Base Layer").stateMachine;
    // The target is named by string because "Opened" is not added until the next statement.
    machine
        .AddState("Closed",
                  ScaleClip("PanelShown", kOpenSeconds, AnimationCurve::Constant(0.0f, kOpenSeconds, 1.0f)))
        .AddTransition("Opened")
        .AddCondition(AnimatorConditionMode::If, 0.0f, "Open");
    machine
        .AddState("Opened", ScaleClip("PanelOpen", kOpenSeconds,
                                      AnimationCurve::EaseInOut(0.0f, kOpenStartScale, kOpenSeconds, 1.0f)))
        .AddTransition("Closed")
        .AddCondition(AnimatorConditionMode::IfNot, 0.0f, "Open");
    // A blend would mix the full size of "Closed" into the start of "Opened" and hide the growth
    // from 0.9. The loop must follow both AddState calls to reach both transitions.
    for (const auto& state : machine.states) {
        for (auto& transition : state->transitions)
            transition.duration = 0.0f;
    }
    controller->Validate();
    return controller;
}

}  // namespace content
