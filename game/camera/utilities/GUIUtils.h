#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Game::Character::Utils {

// The rows of the configuration's live window: a label column, then the control. Each answers whether the
// value changed in this pass.
class GUIUtils {
public:
    static bool SliderEdit(std::string_view label, float min, float max, float& value);
    static bool SliderEdit(std::string_view label, int min, int max, int& value);
    static bool Toggle(std::string_view label, bool& value);
    static bool String(std::string_view label, std::string& input);
    // A component text that is not a number keeps the component's value.
    static bool Vector2(std::string_view label, engine::Vector2& input);
    static bool Vector3(std::string_view label, engine::Vector3& input);
    // Draws nothing.
    static bool Selection(std::string_view label, const std::vector<std::string>& labels, int& index);
    // Draws nothing and reports no change.
    template <class E>
    static void EnumSelection(std::string_view /*label*/, E /*selected*/, bool& changed) {
        changed = false;
    }
    static void Separator(std::string_view label, float height);

    static float labelMaxWidth;
};

}  // namespace Game::Character::Utils
