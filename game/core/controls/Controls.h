#pragma once

#include <cstdint>
#include <string_view>

#include "engine/input/VirtualName.h"
#include "game/core/controls/ControlsType.h"
#include "game/vehicles/VehicleType.h"

namespace Game::GlobalComponent {

// How the game switches the on-screen control panels and reads the named virtual axes and buttons
// that the controls write.
class Controls {
public:
    Controls() = delete;

    // Opens the panel of the vehicle's kind; kinds without a panel of their own (None, Any, Boat,
    // Plane) leave the panels as they are.
    static void SetControlsByVehicle(Game::Vehicle::VehicleType vehicleType);
    static void SetControlsByType(ControlsType controlsType);
    static void SetControlsSubPanel(ControlsType controlsType, int32_t index);

    // 0 when no control holds the name and no device writes it.
    static float GetAxis(std::string_view axeName);
    static bool GetButton(std::string_view btnName);
    // Went down / up in this frame (seen in every update and physics step of it).
    static bool GetButtonDown(std::string_view btnName);
    static bool GetButtonUp(std::string_view btnName);
    // The same reads for a name read every frame.
    static float GetAxis(const engine::input::VirtualName& axeName);
    static bool GetButton(const engine::input::VirtualName& btnName);
};

}  // namespace Game::GlobalComponent
