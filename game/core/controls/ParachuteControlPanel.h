#pragma once

#include "engine/core/StaticReset.h"
#include "game/core/controls/ControlPanel.h"
#include "game/core/controls/Joystick.h"
#include "game/core/controls/TouchPad.h"

// The parachute's panel: look pad and move stick.
class ParachuteControlPanel : public Game::GlobalComponent::ControlPanel {
    ENGINE_COMPONENT(ParachuteControlPanel)

public:
    ParachuteControlPanel() = default;
    ParachuteControlPanel(const ParachuteControlPanel& other) = default;

    // Throws "Parachute Panel is not initialized" before one has been created.
    static ParachuteControlPanel& Instance();

    engine::Ref<TouchPad> RotatePad;
    engine::Ref<Joystick> MoveJoystick;

    void Awake() override;
    void OnDestroy() override;
    void OnOpen() override;
    void OnClose() override;

private:
    static void ResetStatics();
    static engine::Ref<ParachuteControlPanel> instance;
    static const engine::StaticResetRegistrar s_reset;
};
