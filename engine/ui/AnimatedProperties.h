#pragma once

#include <optional>
#include <string_view>

namespace engine {
class GameObject;
}

namespace engine::ui {

// The UI properties an animation clip can drive, by name, so the animation module can set them
// without knowing the UI's classes. A name is a component and its property:
//   "CanvasGroup.alpha"
//   "Graphic.color.r" ... "Graphic.color.a", "Graphic.alpha" (the first graphic of the object;
//   "Image." or "Text." picks that kind)
//   "RectTransform.anchoredPosition.x|y", "RectTransform.sizeDelta.x|y", "RectTransform.pivot.x|y",
//   "RectTransform.localScale.x|y|z"
class AnimatedProperties {
public:
    AnimatedProperties() = delete;

    // False when the object has no such component or property.
    static bool SetFloat(GameObject& object, std::string_view property, float value);
    static std::optional<float> GetFloat(const GameObject& object, std::string_view property);
};

}  // namespace engine::ui
