#pragma once

#include "game/camera/effects/Swing.h"

namespace Game::Character::CameraEffects {

// A nod: the view swings up and down.
class Yes : public Swing {
    ENGINE_COMPONENT(Yes)
protected:
    void Turn(engine::Transform& camera, float degrees) const override;
};

}  // namespace Game::Character::CameraEffects
