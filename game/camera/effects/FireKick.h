#pragma once

#include "game/camera/effects/CameraEffect.h"

namespace Game::Character::CameraEffects {

// The kick of a shot: the view lifts by up to KickAngle degrees within KickTime and settles back by the end
// of Length. The fades do not apply.
class FireKick : public CameraEffect {
    ENGINE_COMPONENT(FireKick)
public:
    void OnPlay() override;
    void OnUpdate() override;
    // Degrees the view is lifted at `t` seconds into the kick.
    float KickAt(float t) const;

    float KickTime = 0.0f;
    float KickAngle = 0.0f;
    float diff = 0.0f;
};

}  // namespace Game::Character::CameraEffects
