#pragma once

#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace engine::anim {

class Animator;

// Steps the enabled animators in their update mode: in each physics step, or once a frame on scaled
// or unscaled time. Animators join it when enabled and leave when disabled, in that order.
class AnimationModule final : public EngineModule {
public:
    std::string_view name() const override { return "Animation"; }
    void FixedAnimate(float step) override;
    void Animate(float deltaTime) override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t animatorCount() const { return m_animators.size(); }

private:
    template <class F>
    void ForEachAnimator(F&& step);

    std::vector<Ref<Animator>> m_animators;
};

}  // namespace engine::anim
