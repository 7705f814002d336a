#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/core/controls/JoyPad.h"
#include "game/core/controls/Joystick.h"
#include "game/core/controls/TouchPad.h"

namespace content::ui {

// The game scene's on-screen controls, laid out for a phone held sideways (1920×1080 reference):
// "Controls" under `game` (the scene's "UI/Canvas/Game"), carrying the menu panel manager and the
// controls panel manager, with the character panel (on-foot and flying sub-panels) open at start and a
// hidden panel for the car, the motorbike, the bicycle, the tank, the helicopter, the mech and the
// parachute.
//
// The move stick takes the lower left of the screen and writes "Horizontal" and "Vertical"; the right
// half is a look pad on "Horizontal_R" and "Vertical_R", and touching the fire area at the lower right
// hands those names to the aim pad and holds "Aim" and "Fire". Buttons hold their named virtual
// buttons while pressed. Panels of vehicles carry a hidden "GetOutButton" and the character panel a
// "Transformation" button, both left for the player set-up to bind.
engine::Ref<Game::GlobalComponent::ControlsPanelManager> BuildControlPanels(const engine::Ref<engine::Transform>& game);

// The parts the panels are made of. Positions are of the centre, in canvas units from the lower-left
// corner of `parent`, which is expected to cover the screen.
engine::Ref<Joystick> CreateJoystick(const engine::Ref<engine::Transform>& parent, const std::string& name,
                                     engine::Vector2 areaSize, engine::Vector2 home, Joystick::AxisOption axes,
                                     const std::string& horizontalAxisName, const std::string& verticalAxisName);
// A swipe area over the right half of the screen.
engine::Ref<TouchPad> CreateLookPad(const engine::Ref<engine::Transform>& parent, const std::string& name);
// The fire area and its aim pad with the switcher that hands it the look pad's axes.
engine::Ref<JoyPad> CreateAimPad(const engine::Ref<engine::Transform>& parent, const std::string& name,
                                 engine::Vector2 centre);
engine::Ref<engine::GameObject> CreateScreenButton(const engine::Ref<engine::Transform>& parent,
                                                   const std::string& name, const std::string& label,
                                                   const std::string& buttonName, engine::Vector2 centre);

}  // namespace content::ui
