#pragma once

#include "game/camera/effects/Swing.h"

namespace Game::Character::CameraEffects {

// A head shake: the view swings from side to side.
class No : public Swing {
    ENGINE_COMPONENT(No)
protected:
    void Turn(engine::Transform& camera, float degrees) const override;
};

}  // namespace Game::Character::CameraEffects
