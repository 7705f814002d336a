#pragma once

#include <any>
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/core/input/Input.h"
#include "game/core/input/InputFilter.h"
#include "game/core/input/InputPreset.h"
#include "game/core/input/InputType.h"

namespace Game::Character::Input {

using Inputs = std::array<Input, kInputTypeCount>;

// Base of the input presets: a component beside the input hub that turns controls into slot values.
class GameInput : public engine::Behaviour {
public:
    virtual InputPreset PresetType() const = 0;
    // Whether the hub clears every slot's Valid flag before this preset fills them.
    bool ResetInputArray() const { return resetInputArray; }
    virtual void UpdateInput(Inputs& inputs) = 0;

    // Writes the slot only when it is enabled.
    static void SetInput(Inputs& inputs, InputType type, std::any value);
    // The same for a value of a known type: a slot that holds that type already takes the value in place.
    template <class T>
    static void SetInput(Inputs& inputs, InputType type, const T& value) {
        Input& slot = inputs.at(static_cast<size_t>(type));
        if (!slot.Enabled)
            return;
        if (T* held = std::any_cast<T>(&slot.Value))
            *held = value;
        else
            slot.Value = value;
        slot.Valid = true;
    }
    // The scene point under a screen point: the nearest hit of the camera's ray that would stop the camera
    // (zero when none would). False when the ray meets nothing at all.
    static bool FindWaypointPosition(const engine::Vector2& screenPos, engine::Vector3& point);

    InputFilter mouseFilter{10, 0.5f};
    InputFilter padFilter{10, 0.6f};

protected:
    GameInput() = default;
    GameInput(const GameInput&) = default;

    bool resetInputArray = true;
};

}  // namespace Game::Character::Input
