#pragma once

#include "game/camera/modes/ThirdPersonCameraMode.h"

namespace Game::Character::Modes {

// The third-person camera of the tank body form, on its own presets.
class ThirdPersonCameraModeTANK : public ThirdPersonCameraMode {
    ENGINE_COMPONENT(ThirdPersonCameraModeTANK)
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonTank; }

protected:
    engine::Ref<Config::Config> FindConfiguration() const override;
};

}  // namespace Game::Character::Modes
