#pragma once

#include "game/camera/modes/CameraMode.h"

namespace Game::Character::Modes {

// Leaves the camera where it is, turning it once towards the target when the mode becomes current.
class EmptyCameraMode : public CameraMode {
    ENGINE_COMPONENT(EmptyCameraMode)
public:
    Modes::Type Type() const override { return Modes::Type::None; }
    void Init() override;
};

}  // namespace Game::Character::Modes
