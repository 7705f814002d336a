#include "game/npc/smart/SmartHumanoidCollisionTrigger.h"

#include "game/npc/smart/SmartHumanoidController.h"

namespace Game::Enemy {

void SmartHumanoidCollisionTrigger::OnTriggerStay(engine::physics::Collider& /*other*/) {
    if (HumanoidController)
        HumanoidController->UpdateSensorInfo(SensorType);
}

}  // namespace Game::Enemy
