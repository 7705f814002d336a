#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/core/input/GameInput.h"
#include "game/core/input/Input.h"
#include "game/core/input/InputGroup.h"
#include "game/core/input/InputPreset.h"
#include "game/core/input/InputType.h"

namespace Game::Character::Input {

// The input hub: one typed slot per kind of input, refilled once per frame by the current preset, so that
// the player, the transformer and the camera read inputs by kind instead of by control name.
class InputManager : public engine::Behaviour {
    ENGINE_COMPONENT(InputManager)
public:
    // The registered hub; asked before one registered, the one under the camera root, or a new one there
    // (which has no preset and so fills nothing).
    static InputManager& Instance();

    void Awake() override;
    void OnDestroy() override;

    // A slot holds what a refresh wrote through the end of the next frame: the physics steps and updates
    // that run before a frame's refresh read the previous frame's values. A hub that has gone longer
    // without a refresh clears its slots before it answers, so the slot's Valid and GetInput<T> agree.
    Input& GetInput(InputType type);
    // The same answer without clearing: a stale slot reads as an empty, invalid one.
    const Input& GetInput(InputType type) const;
    // The slot's value while it is valid, else the default. A value of another type than T throws
    // std::bad_any_cast.
    template <class T>
    T GetInput(InputType type, T defaultValue) const;

    // Makes the first preset of that type current; nothing changes when there is none.
    void SetInputPreset(::Game::Character::Input::InputPreset preset);
    void EnableInputGroup(InputGroup group, bool status);
    // The per-frame refresh; the camera manager calls it before the current camera mode's update.
    void GameUpdate();
    // Clears every slot's Valid flag.
    void ResetInputArray();

    ::Game::Character::Input::InputPreset InputPreset = ::Game::Character::Input::InputPreset::ThirdPerson;
    bool IsValid = false;
    Inputs inputs;
    std::vector<engine::Ref<GameInput>> GameInputs;
    engine::Ref<GameInput> currInput;

private:
    bool IsStale() const;
    void ClearIfStale();
    static void ResetStatics();

    static engine::Ref<InputManager> instance;
    static const engine::StaticResetRegistrar s_reset;
    int lastUpdateFrame = -2;
};

template <class T>
T InputManager::GetInput(InputType type, T defaultValue) const {
    const Input& slot = GetInput(type);
    if (!slot.Valid)
        return defaultValue;
    return std::any_cast<T>(slot.Value);
}

}  // namespace Game::Character::Input
