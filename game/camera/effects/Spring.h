#pragma once

namespace Game::Character::CameraEffects {

// A damped spring along one axis, driving the position effects.
class Spring {
public:
    void Setup(float mass, float distance, float springStrength, float damping);
    // An impulse: added to the velocity as it stands, not divided by the mass.
    void AddForce(float force) { velocity += force; }
    // Advances by the step and answers the new displacement. A spring without a positive mass has nothing
    // to accelerate and stays where it is.
    float Calculate(float timeStep);

    float mass = 0.0f;
    float distance = 0.0f;
    float springConstant = 0.0f;
    float damping = 0.0f;
    float acceleration = 0.0f;
    float velocity = 0.0f;
    float springForce = 0.0f;
};

}  // namespace Game::Character::CameraEffects
