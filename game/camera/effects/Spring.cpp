/*
 * Advances the spring by first updating the velocity, then moving the displacement with that new
 * velocity.
 */
#include "game/camera/effects/Spring.h"

namespace Game::Character::CameraEffects {

void Spring::Setup(float newMass, float newDistance, float springStrength, float newDamping) {
    mass = newMass;
    distance = newDistance;
    springConstant = springStrength;
    damping = newDamping;
    velocity = 0.0f;
}

float Spring::Calculate(float timeStep) {
    if (mass <= 0.0f)
        return distance;
    springForce = -springConstant * distance - velocity * damping;
    acceleration = springForce / mass;
    // With mass 1, distance 1, springConstant 100, no damping and step 0.01, velocity becomes -1
    // and distance 0.99.
    velocity += acceleration * timeStep;
    distance += velocity * timeStep;
    return distance;
}

}  // namespace Game::Character::CameraEffects
