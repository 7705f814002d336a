/*
 * Builds the state machine that fades, scales and blinks a panel, and attaches it to a panel
 * object. Closed and Open are constant poses, so the visible motion between them comes from the
 * transitions' blending, while Blink carries its motion in its own clip. All three clips set both
 * alpha and scale. CreateController makes the controller and AddTo installs it on a panel.
 */
#include "engine/ui/PanelAnimator.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {
namespace {

using anim::AnimationClip;
using anim::AnimatorConditionMode;
using anim::AnimatorStateTransition;

// The tracks name the animator's own object: the panel.
constexpr const char* kSelf = "";

void SetAlpha(AnimationClip& clip, AnimationCurve curve) {
    clip.SetPropertyCurve(kSelf, "CanvasGroup", "alpha", std::move(curve));
}

// The curve is constant over the clip's whole length, so the clip must have its length before this
// is called.
void SetScale(AnimationClip& clip, float scale) {
    for (const char* axis : {"localScale.x", "localScale.y"}) {
        clip.SetPropertyCurve(kSelf, "RectTransform", axis, AnimationCurve::Constant(0.0f, clip.length(), scale));
    }
}

// A pose held for as long as the state lasts.
std::shared_ptr<AnimationClip> Pose(const std::string& name, float alpha, float scale) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, false);
    SetAlpha(*clip, AnimationCurve::Constant(0.0f, clip->length(), alpha));
    SetScale(*clip, scale);
    return clip;
}

// At a duration of 0.25 the alpha goes from 1 to 0.4 at 0.25 seconds and back to 1 at 0.5. Both
// ends equal the Open pose, so entering and leaving without a blend causes no jump.
std::shared_ptr<AnimationClip> Blink(float duration) {
    auto clip = std::make_shared<AnimationClip>("Panel Blink", 2.0f * duration, false);
    AnimationCurve alpha;
    alpha.AddKey(0.0f, 1.0f);
    alpha.AddKey(duration, PanelAnimator::kBlinkAlpha);
    alpha.AddKey(2.0f * duration, 1.0f);
    SetAlpha(*clip, std::move(alpha));
    SetScale(*clip, 1.0f);
    return clip;
}

// A fade of the panel's duration that the opposite fade may cut into, so a panel closed while opening
// turns back from where it is.
AnimatorStateTransition& Fade(AnimatorStateTransition& transition, float duration) {
    transition.duration = duration;
    transition.hasFixedDuration = true;
    transition.interruptionSource = anim::TransitionInterruptionSource::Destination;
    return transition;
}

}  // namespace

std::shared_ptr<anim::AnimatorController> PanelAnimator::CreateController(float duration) {
    auto controller = std::make_shared<anim::AnimatorController>("Panel");
    controller->AddParameter(kOpen, anim::AnimatorControllerParameterType::Bool);
    controller->AddParameter(kBlink, anim::AnimatorControllerParameterType::Trigger);
    anim::AnimatorStateMachine& machine = controller->AddLayer("Base Layer").stateMachine;

    anim::AnimatorState& closed = machine.AddState("Closed", Pose("Panel Closed", 0.0f, kClosedScale));
    anim::AnimatorState& open = machine.AddState("Open", Pose("Panel Open", 1.0f, 1.0f));
    anim::AnimatorState& blink = machine.AddState("Blink", Blink(duration));

    Fade(closed.AddTransition("Open"), duration).AddCondition(AnimatorConditionMode::If, 0.0f, kOpen);
    Fade(open.AddTransition("Closed"), duration).AddCondition(AnimatorConditionMode::IfNot, 0.0f, kOpen);
    // No blending is needed here, since the blink starts from the pose Open holds.
    open.AddTransition("Blink").AddCondition(AnimatorConditionMode::If, 0.0f, kBlink).duration = 0.0f;
    AnimatorStateTransition& blinkDone = blink.AddTransition("Open");
    // Returns to Open once the clip has played through, with no condition to meet.
    blinkDone.hasExitTime = true;
    blinkDone.exitTime = 1.0f;
    blinkDone.duration = 0.0f;
    // Lets a panel close in the middle of a blink; without it, closing would have to wait for the
    // return to Open.
    Fade(blink.AddTransition("Closed"), duration).AddCondition(AnimatorConditionMode::IfNot, 0.0f, kOpen);
    controller->Validate();
    return controller;
}

// Each call adds another animator, so call it once per panel. The CanvasGroup has to be on the
// panel because the alpha track addresses one there; the scale tracks likewise address a
// RectTransform, which is not added here.
Ref<anim::Animator> PanelAnimator::AddTo(GameObject& panel, std::shared_ptr<anim::AnimatorController> controller) {
    if (!panel.GetComponent<CanvasGroup>()) {
        panel.AddComponent<CanvasGroup>();
    }
    Ref<anim::Animator> animator = panel.AddComponent<anim::Animator>();
    animator->SetUpdateMode(anim::AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(std::move(controller));
    return animator;
}

}  // namespace engine::ui
