#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/PointerButton.h"
#include "engine/ui/EventHandlers.h"
#include "game/core/controls/JoyPad.h"
#include "game/core/controls/TouchPad.h"

// Hands the right side of the screen from free look to aiming: touching the switcher's area turns the
// look pad off and the aim pad on (which takes over the look pad's axis names) and presses the aim and
// fire buttons; lifting the finger turns it back.
class LookControlsSwitcher : public engine::Behaviour,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerUpHandler {
    ENGINE_COMPONENT(LookControlsSwitcher)

public:
    LookControlsSwitcher() = default;
    LookControlsSwitcher(const LookControlsSwitcher& other) = default;

    // Found under this object's parent when not set.
    engine::Ref<::TouchPad> TouchPad;
    // Found on this object when not set, like the stock button that the area presses with.
    engine::Ref<::JoyPad> JoyPad;
    engine::Ref<engine::input::PointerButton> button;
    std::vector<std::string> InputButtons{"Aim", "Fire"};

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

private:
    void Release(engine::ui::PointerEventData& eventData);
};
