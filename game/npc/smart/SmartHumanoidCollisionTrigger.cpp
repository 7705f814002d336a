#include "game/npc/smart/SmartHumanoidCollisionTrigger.h"

#include "engine/physics/Collider.h"
#include "game/npc/smart/SmartHumanoidController.h"

namespace Game::Enemy {

void SmartHumanoidCollisionTrigger::OnTriggerStay(engine::physics::Collider& other) {
    // Another body's sensors are no obstacle: only what is solid stands in the way. Most of what stays
    // in a sensor is such a volume, and the flag is read before the controller is looked up.
    if (!other.isTrigger && HumanoidController)
        HumanoidController->UpdateSensorInfo(SensorType);
}

}  // namespace Game::Enemy
