#pragma once

#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/Spring.h"

namespace Game::Character::CameraEffects {

// The dip of a landing: a few frames of downward impulses into a spring, at most 2 m deep and that deep
// from an impact of 10 m/s.
class Fall : public CameraEffect {
    ENGINE_COMPONENT(Fall)
public:
    void Init() override;
    void OnPlay() override;
    void OnUpdate() override;

    float Mass = 0.0f;
    float Distance = 0.0f;
    float Strength = 0.0f;
    float Damping = 0.0f;
    float Force = 0.0f;
    int ForceFrames = 0;
    // m/s.
    float ImpactVelocity = 0.0f;
    Spring spring;
    float frameCounter = 0.0f;
    // m.
    float DistanceMax = 0.0f;
};

}  // namespace Game::Character::CameraEffects
