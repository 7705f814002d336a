#include "game/vehicles/autopilot/CollisionTrigger.h"

#include "game/vehicles/autopilot/Autopilot.h"

namespace Game::Vehicle {

void CollisionTrigger::Awake() {
    FindAutopilot();
}

// A box that woke before it was parented under its autopilot keeps looking, once a frame, until it has one.
void CollisionTrigger::Update() {
    if (!autopilot)
        FindAutopilot();
}

void CollisionTrigger::FindAutopilot() {
    autopilot = gameObject().GetComponentInParent<Autopilot>(true);
}

void CollisionTrigger::OnTriggerStay(engine::physics::Collider& other) {
    if (autopilot)
        autopilot->OnSensorStay(other, SensorType);
}

}  // namespace Game::Vehicle
