/*
 * Works out what the canvas groups on an object and its parents do to it. The three static queries
 * share one upward walk and differ in their visitor: alpha multiplies through, while the
 * permissions stop at the first refusal. An object without groups gets alpha 1 and is allowed
 * everything.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine::ui {
namespace {

// Visits the enabled groups from the object upwards until one ignores its parents; `visit` returns
// false to stop early.
template <class F>
void VisitGroups(const GameObject& object, F&& visit) {
    bool stop = false;
    for (const GameObject* o = &object; o != nullptr && !stop; o = o->parent()) {
        o->VisitComponents<CanvasGroup>([&](const CanvasGroup& group) {
            // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
            // walk either.
            if (!group.enabled()) {
                return true;
            }
            // The group is visited before its ignoreParentGroups is read, so it still counts
            // itself.
            stop = !visit(group) || group.ignoreParentGroups;
            return !stop;
        });
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    m_alpha = Mathf::Clamp01(alpha);
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    VisitGroups(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    VisitGroups(object, [&](const CanvasGroup& group) {
        // Overwriting is enough, because the walk ends at the first false.
        allowed = group.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    VisitGroups(object, [&](const CanvasGroup& group) {
        allowed = group.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

void CanvasGroup::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "alpha") {
        SetAlpha(value);
    }
}

bool CanvasGroup::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property != "alpha") {
        return false;
    }
    value = m_alpha;
    return true;
}

}  // namespace engine::ui
