/*
 * Keeps the registered hub and runs its per-frame cycle. Awake builds the slots, gathers the
 * presets beside it, picks one and enables every slot. GameUpdate then stamps the frame, clears
 * the Valid flags if the preset asks for it and lets the preset refill them. Readers go through
 * GetInput, which uses that stamp to treat slots left too long without a refresh as invalid.
 */
#include "game/core/input/InputManager.h"

#include "engine/core/Time.h"
#include "game/camera/modes/CameraInstance.h"

namespace Game::Character::Input {

engine::Ref<InputManager> InputManager::instance;
const engine::StaticResetRegistrar InputManager::s_reset{&InputManager::ResetStatics};

void InputManager::ResetStatics() {
    instance = nullptr;
}

InputManager& InputManager::Instance() {
    if (!instance)
        instance = Utils::CameraInstance::CreateInstance<InputManager>("CameraInput");
    return *instance;
}

void InputManager::Awake() {
    instance = engine::Ref<InputManager>(this);
    for (int32_t i = 0; i < kInputTypeCount; ++i)
        inputs[static_cast<size_t>(i)] = Input(static_cast<InputType>(i));
    GameInputs = GetComponents<GameInput>();
    SetInputPreset(InputPreset);
    // Has to follow the loop above, because a newly built slot is disabled.
    EnableInputGroup(InputGroup::All, true);
}

void InputManager::OnDestroy() {
    // Only the registered hub unregisters itself, so destroying an older one leaves its successor
    // in place.
    if (instance == engine::Ref<InputManager>(this))
        instance = nullptr;
}

Input& InputManager::GetInput(InputType type) {
    Input& slot = inputs.at(static_cast<size_t>(type));
    ClearIfStale();
    return slot;
}

const Input& InputManager::GetInput(InputType type) const {
    // Built once and kept for the whole run, so the returned reference stays usable.
    static const Inputs cleared = [] {
        Inputs slots;
        for (int32_t i = 0; i < kInputTypeCount; ++i)
            slots[static_cast<size_t>(i)] = Input(static_cast<InputType>(i));
        return slots;
    }();
    const size_t index = static_cast<size_t>(type);
    const Input& slot = inputs.at(index);
    return IsStale() ? cleared[index] : slot;
}

void InputManager::SetInputPreset(::Game::Character::Input::InputPreset preset) {
    for (const engine::Ref<GameInput>& candidate : GameInputs) {
        if (candidate && candidate->PresetType() == preset) {
            currInput = candidate;
            InputPreset = preset;
            return;
        }
    }
}

void InputManager::EnableInputGroup(InputGroup group, bool status) {
    int32_t first = 0;
    // With last below first the loop does not run, which is how None changes nothing.
    int32_t last = -1;
    switch (group) {
        case InputGroup::CameraMove:
            first = static_cast<int32_t>(InputType::Pan);
            last = static_cast<int32_t>(InputType::Aim);
            break;
        case InputGroup::Character:
            first = static_cast<int32_t>(InputType::Fire);
            last = static_cast<int32_t>(InputType::Action);
            break;
        case InputGroup::All:
            last = kInputTypeCount - 1;
            break;
        case InputGroup::None:
            break;
    }
    for (int32_t i = first; i <= last; ++i)
        inputs[static_cast<size_t>(i)].Enabled = status;
}

void InputManager::GameUpdate() {
    IsValid = true;
    lastUpdateFrame = engine::Time::frameCount();
    if (!currInput)
        SetInputPreset(InputPreset);
    if (!currInput) {
        // Without a preset nothing can fill the slots; clearing them keeps old values from lingering.
        ResetInputArray();
        return;
    }
    if (currInput->ResetInputArray())
        ResetInputArray();
    // InputPreset is a public field and may have been changed directly; the switch is made here,
    // after the previous preset has decided whether to clear. If no preset matches, the current
    // one goes on.
    if (currInput->PresetType() != InputPreset)
        SetInputPreset(InputPreset);
    currInput->UpdateInput(inputs);
}

void InputManager::ResetInputArray() {
    for (Input& slot : inputs)
        slot.Valid = false;
}

bool InputManager::IsStale() const {
    // After a refresh in frame 10, frame 11 still reads its values and frame 12 is stale. The
    // initial -2 makes a hub that was never refreshed stale from frame 0.
    return engine::Time::frameCount() - lastUpdateFrame > 1;
}

void InputManager::ClearIfStale() {
    if (IsStale())
        ResetInputArray();
}

}  // namespace Game::Character::Input
