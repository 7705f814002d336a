/*
 * Prepares a pooled interior for use and undoes its animation afterwards. Init asks the player's
 * last drivable vehicle to paint the listed renderers, and DeInit looks up the pool template and
 * copies its animator tree's local poses back.
 */
#include "game/vehicles/CarSpecific.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

namespace {

// Both trees come from one template, so they match child for child.
void CopyLocalPoses(const engine::Transform& from, engine::Transform& to) {
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    // The shorter child list sets the limit, so a child present on one side alone keeps its pose.
    const int count = std::min(from.childCount(), to.childCount());
    for (int i = 0; i < count; ++i)
        CopyLocalPoses(from.GetChild(i), to.GetChild(i));
}

}  // namespace

void CarSpecific::Init() {
    if (BodyRenderers.empty())
        return;
    const Character::PlayerInteractionsManager* interactions = Character::PlayerInteractionsManager::Current();
    if (interactions != nullptr && interactions->LastDrivableVehicle)
        interactions->LastDrivableVehicle->ChangeBodyColor(BodyRenderers);
}

void CarSpecific::DeInit() {
    if (!CarAnimator)
        return;
    const engine::Ref<engine::GameObject> prefab =
        GlobalComponent::PoolManager::Instance().PrefabOf(engine::MakeRef(gameObject()));
    // Without a template, or with one that has no animator, the doors stay as they are.
    const engine::Ref<CarSpecific> original = prefab ? prefab->GetComponent<CarSpecific>() : nullptr;
    if (original && original->CarAnimator)
        CopyLocalPoses(original->CarAnimator->transform(), CarAnimator->transform());
}

}  // namespace Game::Vehicle
