#include "game/vehicles/CarTransformer.h"

#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

namespace Game::Vehicle {

void CarTransformer::Start() {
    if (!NPCRobotPrefab)
        return;
    const auto robot = NPCRobotPrefab->GetComponentInChildren<Game::Enemy::HumanoidStatusNPC>(true);
    const engine::Ref<VehicleStatus> status = gameObject().GetComponentInChildren<VehicleStatus>(true);
    if (!robot || !status)
        return;
    // The template's values, not its stat: every car of the template has a health of its own.
    status->Health.Max = robot->Health.Max;
    status->Health.Current = robot->Health.Current;
    status->Defence.Set(robot->Defence);
    status->ExperienceForAKill = robot->ExperienceForAKill;
}

}  // namespace Game::Vehicle
