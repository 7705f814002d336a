/*
 * Holds one list of animator handles and walks a copy of it in both the physics and the frame
 * callback. Each callback looks at the animator's update mode at that moment, so a mode changed at
 * runtime takes effect without registering again. Handles are resolved just before use.
 */
#include "engine/anim/AnimationModule.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine::anim {

void AnimationModule::Register(Animator& animator) {
    const Ref<Animator> ref(&animator);
    // Registering twice keeps one entry; a second would advance the animator twice per pass.
    if (std::find(m_animators.begin(), m_animators.end(), ref) == m_animators.end()) {
        m_animators.push_back(ref);
    }
}

void AnimationModule::Unregister(Animator& animator) {
    const Ref<Animator> ref(&animator);
    m_animators.erase(std::remove(m_animators.begin(), m_animators.end(), ref), m_animators.end());
}

template <class F>
void AnimationModule::ForEachAnimator(F&& step) {
    // A snapshot: callbacks of one animator may enable, disable or create others.
    const std::vector<Ref<Animator>> snapshot = m_animators;
    for (const Ref<Animator>& ref : snapshot) {
        // An animator disabled or destroyed by an earlier callback is still in the copy, so it is
        // tested here.
        if (Animator* animator = ref.Get(); animator != nullptr && animator->isActiveAndEnabled()) {
            step(*animator);
        }
    }
}

void AnimationModule::FixedAnimate(float step) {
    ForEachAnimator([step](Animator& animator) {
        if (animator.updateMode() == AnimatorUpdateMode::AnimatePhysics) {
            animator.Advance(step);
        }
    });
}

void AnimationModule::Animate(float deltaTime) {
    const float unscaled = Time::unscaledDeltaTime();
    ForEachAnimator([deltaTime, unscaled](Animator& animator) {
        switch (animator.updateMode()) {
            case AnimatorUpdateMode::Normal:
                animator.Advance(deltaTime);
                break;
            case AnimatorUpdateMode::UnscaledTime:
                animator.Advance(unscaled);
                break;
            // FixedAnimate steps these.
            case AnimatorUpdateMode::AnimatePhysics:
                break;
        }
    });
}

}  // namespace engine::anim
