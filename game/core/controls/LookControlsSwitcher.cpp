/*
 * Swaps two pads that share axis names while a finger rests on this area. A press disables the
 * look pad, enables the aim pad, hands it the event and holds the virtual buttons down; Release
 * undoes this for a lifted finger and for the switcher being disabled.
 */
#include "game/core/controls/LookControlsSwitcher.h"

#include "engine/core/Log.h"
#include "engine/input/VirtualInput.h"

using engine::input::VirtualInput;

void LookControlsSwitcher::Awake() {
    if (!TouchPad) {
        if (const engine::Ref<engine::Transform> parent = transform().parent())
            TouchPad = parent->GetComponentInChildren<::TouchPad>(true);
    }
    if (!JoyPad)
        JoyPad = GetComponent<::JoyPad>();
    if (!button)
        button = GetComponent<engine::input::PointerButton>();

    bool complete = true;
    // Logs a missing reference and carries on, so one run reports all the missing ones before the
    // component turns itself off.
    const auto require = [&complete](bool present, const char* what) {
        if (!present) {
            engine::Log::Error(std::string("Can't find ") + what);
            complete = false;
        }
    };
    require(static_cast<bool>(TouchPad), "TouchPad");
    require(static_cast<bool>(JoyPad), "JoyPad");
    require(static_cast<bool>(button), "PointerButton");
    if (!complete)
        SetEnabled(false);
}

void LookControlsSwitcher::Start() { JoyPad->FirstFrameStep(); }

void LookControlsSwitcher::OnEnable() { JoyPad->ResetJoypadPosition(); }

void LookControlsSwitcher::OnDisable() {
    // There may be no touch to report at this point, so Release gets an event with pointer id -1,
    // which JoyPad uses for no pointer.
    engine::ui::PointerEventData noPointer;
    noPointer.pointerId = -1;
    Release(noPointer);
}

void LookControlsSwitcher::OnPointerDown(engine::ui::PointerEventData& eventData) {
    // The look pad frees the axis names before the aim pad registers them.
    TouchPad->SetEnabled(false);
    JoyPad->SetEnabled(true);
    JoyPad->OnPointerDown(eventData);
    for (const std::string& name : InputButtons)
        VirtualInput::SetButtonDown(name);
}

void LookControlsSwitcher::OnPointerUp(engine::ui::PointerEventData& eventData) { Release(eventData); }

void LookControlsSwitcher::Release(engine::ui::PointerEventData& eventData) {
    // Disabling can happen after Awake failed to find a pad, so the references are checked again.
    if (!JoyPad || !TouchPad)
        return;
    // The aim pad goes off first here, because TouchPad registers its axis names as soon as it is
    // enabled.
    JoyPad->SetEnabled(false);
    TouchPad->SetEnabled(true);
    JoyPad->OnPointerUp(eventData);
    for (const std::string& name : InputButtons)
        VirtualInput::SetButtonUp(name);
}
