#pragma once

#include "engine/physics/Rigidbody.h"

namespace Game::Vehicle {

// Holds a two-wheeler's roll: the engine freezes only world axes, which hold a bike's roll while it heads
// along Z and block its pitch while it heads along X. The lock removes the spin about the bike's own
// forward axis at each physics step instead, whatever its heading.
class RollLock {
public:
    bool Locked() const { return locked; }
    void SetLocked(bool value) { locked = value; }

    // Called each physics step with the bike's body.
    void Apply(engine::physics::Rigidbody& body) const {
        if (!locked || body.isKinematic)
            return;
        const engine::Vector3 forward = body.transform().forward();
        const engine::Vector3 spin = body.angularVelocity();
        body.SetAngularVelocity(spin - forward * engine::Vector3::Dot(spin, forward));
    }

private:
    bool locked = false;
};

}  // namespace Game::Vehicle
