#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/core/input/GameInput.h"

namespace Game::Character::Input {

// A preset fed from outside: its callers write Zoom, Pan and WaypointPos for the current frame.
class CustomInput : public GameInput {
    ENGINE_COMPONENT(CustomInput)
public:
    InputPreset PresetType() const override { return InputPreset::Custom; }
    void UpdateInput(Inputs& /*inputs*/) override {}

    void OnZoom(float delta);
    void OnPan(const engine::Vector2& position);
    void OnWaypoint(const engine::Vector3& point);
};

}  // namespace Game::Character::Input
