#pragma once

#include "game/camera/modes/ThirdPersonCameraMode.h"

namespace Game::Character::Modes {

// The third-person camera of giant body forms, on its own presets.
class ThirdPersonCameraModeGIANT : public ThirdPersonCameraMode {
    ENGINE_COMPONENT(ThirdPersonCameraModeGIANT)
public:
    Modes::Type Type() const override { return Modes::Type::ThirdPersonGiant; }

protected:
    engine::Ref<Config::Config> FindConfiguration() const override;
};

}  // namespace Game::Character::Modes
