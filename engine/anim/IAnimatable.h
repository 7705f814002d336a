#pragma once

#include <string_view>

namespace engine::anim {

// A component whose properties clips can animate by name ("alpha", "anchoredPosition.x", "color.r").
// A clip's property track names the object's path, the component's type name and the property.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    // False when the component has no animatable property of that name.
    virtual bool GetAnimatedFloat(std::string_view property, float& value) const = 0;
    virtual void SetAnimatedFloat(std::string_view property, float value) = 0;
};

}  // namespace engine::anim
