/*
 * Reads and writes UI values by a text name made of a component and a property. SplitName cuts the
 * name, the first part picks a component on the object, and the rest goes to that component's own
 * animated-float methods. So the property names are known to the components, while this code knows
 * only how to find them. A malformed name, an absent component or an unknown property is reported
 * through the return value.
 */
#include "engine/ui/AnimatedProperties.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Both parts are views into the caller's name and are valid only as long as that text is.
struct Split {
    std::string_view type;
    std::string_view property;
};

// Cuts at the first dot only, so "Graphic.color.r" gives "Graphic" and "color.r". Names like
// "alpha", ".alpha" and "alpha." are refused, which means neither part is ever empty.
std::optional<Split> SplitName(std::string_view name) {
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= name.size()) {
        return std::nullopt;
    }
    return Split{name.substr(0, dot), name.substr(dot + 1)};
}

// "Graphic" matches whichever graphic comes first; another type has to equal GetTypeName()
// exactly. With several matches the first in component order wins.
Graphic* FindGraphic(const GameObject& object, std::string_view type) {
    for (const Ref<Graphic>& graphic : object.GetComponents<Graphic>()) {
        if (type == "Graphic" || graphic->GetTypeName() == type) {
            return graphic.Get();
        }
    }
    return nullptr;
}

}  // namespace

bool AnimatedProperties::SetFloat(GameObject& object, std::string_view name, float value) {
    const std::optional<Split> split = SplitName(name);
    if (!split) {
        return false;
    }
    anim::IAnimatable* target = nullptr;
    if (split->type == "CanvasGroup") {
        target = object.GetComponent<CanvasGroup>().Get();
    } else if (split->type == "RectTransform") {
        target = object.GetComponent<RectTransform>().Get();
    } else {
        target = FindGraphic(object, split->type);
    }
    float current = 0.0f;
    // The read serves as a test that the property exists; the value itself is not used. Without it
    // an unknown name would be reported as set.
    if (target == nullptr || !target->GetAnimatedFloat(split->property, current)) {
        return false;
    }
    target->SetAnimatedFloat(split->property, value);
    return true;
}

std::optional<float> AnimatedProperties::GetFloat(const GameObject& object, std::string_view name) {
    const std::optional<Split> split = SplitName(name);
    if (!split) {
        return std::nullopt;
    }
    float value = 0.0f;
    bool found = false;
    if (split->type == "CanvasGroup") {
        const Ref<CanvasGroup> group = object.GetComponent<CanvasGroup>();
        found = group && group->GetAnimatedFloat(split->property, value);
    } else if (split->type == "RectTransform") {
        const Ref<RectTransform> rect = object.GetComponent<RectTransform>();
        found = rect && rect->GetAnimatedFloat(split->property, value);
    } else if (const Graphic* graphic = FindGraphic(object, split->type)) {
        found = graphic->GetAnimatedFloat(split->property, value);
    }
    // The value counts only when a component accepted the name, so a real 0 can be told from a
    // missing property.
    return found ? std::optional<float>(value) : std::nullopt;
}

}  // namespace engine::ui
