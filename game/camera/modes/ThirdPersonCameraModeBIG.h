#pragma once

#include "game/camera/modes/ThirdPersonCameraMode.h"

namespace Game::Character::Modes {

// The third-person camera of larger body forms and the air drop, on its own presets.
class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
    ENGINE_COMPONENT(ThirdPersonCameraModeBIG)
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonBig; }

protected:
    engine::Ref<Config::Config> FindConfiguration() const override;
};

}  // namespace Game::Character::Modes
