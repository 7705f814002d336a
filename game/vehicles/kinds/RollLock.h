#pragma once

#include "engine/physics/Rigidbody.h"

namespace Game::Vehicle {

// Holds a two-wheeler's roll about its own forward axis. The engine freezes only world axes, which hold a
// bike's roll while it heads along Z and block its pitch while it heads along X. The lock notes the roll
// before each physics step and puts it back after the step, with no spin left about the forward axis,
// whatever the heading; only the bike's own code (its bank, keeping it upright) turns it about that axis.
class RollLock {
public:
    bool Locked() const { return locked; }
    void SetLocked(bool value) { locked = value; }

    // Degrees from level about the body's forward axis, positive the way a positive turn about it goes.
    static float Roll(const engine::physics::Rigidbody& body);

    // Called before and after each physics step with the bike's body.
    void BeforeStep(const engine::physics::Rigidbody& body);
    void AfterStep(engine::physics::Rigidbody& body) const;

private:
    bool locked = false;
    bool noted = false;
    float roll = 0.0f;
};

}  // namespace Game::Vehicle
