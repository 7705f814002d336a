#pragma once

namespace engine::physics {

// How a force or torque given to a body acts over the next physics step.
enum class ForceMode {
    // Newtons (or newton-metres) over the step, scaled by the inverse mass.
    Force = 0,
    // Metres per second squared, whatever the mass.
    Acceleration = 5,
    // Newton-seconds at once, scaled by the inverse mass.
    Impulse = 1,
    // Metres per second at once, whatever the mass.
    VelocityChange = 2,
};

}  // namespace engine::physics
