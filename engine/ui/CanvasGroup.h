#pragma once

#include <string_view>

#include "engine/anim/IAnimatable.h"
#include "engine/core/Behaviour.h"

namespace engine::ui {

// Fades, locks or lets the pointer through a whole subtree: the alphas of nested groups multiply,
// and any group that is not interactable or does not block the pointer switches that off below it.
// A group with `ignoreParentGroups` starts the chain again.
class CanvasGroup final : public Behaviour, public anim::IAnimatable {
    ENGINE_COMPONENT(CanvasGroup)

public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other) = default;

    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of every enabled group on the object and its parents.
    static float GroupAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

    // Animated property: "alpha".
    void SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;

private:
    float m_alpha = 1.0f;
};

}  // namespace engine::ui
