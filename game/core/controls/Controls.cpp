/*
 * Forwards panel requests to the ControlsPanelManager and input reads to VirtualInput, keeping no
 * state of its own. A vehicle request is first mapped to a panel type by PanelOf and then takes
 * the same path as SetControlsByType. Panel requests need a manager in the scene, since Instance
 * throws without one.
 */
#include "game/core/controls/Controls.h"

#include <optional>

#include "engine/input/VirtualInput.h"
#include "game/core/controls/ControlsPanelManager.h"

namespace Game::GlobalComponent {
namespace {

using Game::Vehicle::VehicleType;

// ControlsType has Boat and Plane values too, but those vehicles map to no panel here. The switch
// has no default, so a compiler that warns about unhandled enumerators can point at a newly added
// vehicle kind.
std::optional<ControlsType> PanelOf(VehicleType vehicleType) {
    switch (vehicleType) {
        case VehicleType::Car: return ControlsType::Car;
        case VehicleType::Motorbike: return ControlsType::Moto;
        case VehicleType::Bicycle: return ControlsType::Bike;
        case VehicleType::Tank: return ControlsType::Tank;
        case VehicleType::Copter: return ControlsType::Copter;
        case VehicleType::Mech: return ControlsType::Mech;
        case VehicleType::None:
        case VehicleType::Any:
        case VehicleType::Boat:
        case VehicleType::Plane: break;
    }
    return std::nullopt;
}

}  // namespace

void Controls::SetControlsByVehicle(VehicleType vehicleType) {
    // The test asks whether a type is present, not whether it is non-zero.
    if (const std::optional<ControlsType> type = PanelOf(vehicleType))
        SetControlsByType(*type);
}

void Controls::SetControlsByType(ControlsType controlsType) {
    ControlsPanelManager::Instance().SwitchPanel(controlsType);
}

void Controls::SetControlsSubPanel(ControlsType controlsType, int32_t index) {
    ControlsPanelManager::Instance().SwitchSubPanel(controlsType, index);
}

float Controls::GetAxis(std::string_view axeName) { return engine::input::VirtualInput::GetAxis(axeName); }

bool Controls::GetButton(std::string_view btnName) { return engine::input::VirtualInput::GetButton(btnName); }

float Controls::GetAxis(const engine::input::VirtualName& axeName) {
    return engine::input::VirtualInput::GetAxis(axeName);
}

bool Controls::GetButton(const engine::input::VirtualName& btnName) {
    return engine::input::VirtualInput::GetButton(btnName);
}

bool Controls::GetButtonDown(std::string_view btnName) {
    return engine::input::VirtualInput::GetButtonDown(btnName);
}

bool Controls::GetButtonUp(std::string_view btnName) { return engine::input::VirtualInput::GetButtonUp(btnName); }

}  // namespace Game::GlobalComponent
