/*
 * Puts a newly chosen vehicle on the garage spot once the spot can be emptied. The trigger
 * callbacks record what stands there, vehicles in enteredVehicles and other things in
 * garageOccupied, and CheckSpawnAvaible judges by both. SpawnNewVehicle tries at once; if the spot
 * is taken it keeps the vehicle in newVehicle and raises spawnRequest, and SlowUpdate tries again.
 * Awake has to run before the first FixedUpdate, because it builds the timer used there.
 */
#include "game/vehicles/police/GarageSensor.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSource.h"
#include "game/world/respawn/ControlableObjectRespawner.h"

namespace Game::Vehicle {

using engine::GameObject;
using engine::Ref;

Ref<GarageSensor> GarageSensor::instance;
const engine::StaticResetRegistrar GarageSensor::s_reset{&GarageSensor::ResetStatics};

void GarageSensor::ResetStatics() {
    instance = nullptr;
}

void GarageSensor::Awake() {
    instance = Ref<GarageSensor>(this);
    slowUpdateProc.emplace([this] { SlowUpdate(); }, SlowUpdateTime);
    toRemovePredicate = [this](const Ref<VehicleSource>& source) {
        return std::find(toRemove.begin(), toRemove.end(), source) != toRemove.end();
    };
}

void GarageSensor::OnDestroy() {
    // A newer sensor may have taken the place, and an older one must not clear it.
    if (instance == Ref<GarageSensor>(this))
        instance = nullptr;
}

void GarageSensor::OnEnable() {
    if (newVehicle)
        SpawnNewVehicle(newVehicle);
}

void GarageSensor::OnDisable() {
    // The request is dropped but newVehicle stays, so OnEnable can take up the waiting vehicle
    // again.
    spawnRequest = false;
}

void GarageSensor::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

void GarageSensor::SlowUpdate() {
    if (spawnRequest)
        SpawnNewVehicle(newVehicle);
    // Cleared after the attempt, which has to see what OnTriggerStay reported since the last tick.
    // An object that is still there sets the flag again.
    garageOccupied = false;
}

void GarageSensor::SpawnNewVehicle(const Ref<GameObject>& newVehiclePrefab) {
    // SlowUpdate and OnEnable pass newVehicle itself, so argument and field can be the same
    // object. The code below therefore reads the field and clears it only once the respawner has
    // been given it.
    newVehicle = newVehiclePrefab;
    if (!GarageRespawner || !newVehicle)
        return;
    if (CheckSpawnAvaible()) {
        // The last argument is true when no request was waiting and false on a retry, so
        // spawnRequest may be cleared only afterwards.
        GarageRespawner->SetNewObject(newVehicle, -1, !spawnRequest);
        newVehicle = nullptr;
        spawnRequest = false;
        return;
    }
    GarageRespawner->ObjectPrefab = newVehicle;
    // A disabled sensor raises no request; OnEnable makes the next attempt.
    if (isActiveAndEnabled())
        spawnRequest = true;
}

bool GarageSensor::PlayerIsIn(const GameObject& vehicle) const {
    const auto* players = Character::CharacterController::PlayerManager::Current();
    const auto body = players ? players->Player : nullptr;
    return body && body->transform().IsChildOf(vehicle.transform());
}

bool GarageSensor::CheckSpawnAvaible() {
    const Ref<GameObject> current = GarageRespawner ? GarageRespawner->GetControlledObject() : Ref<GameObject>();
    if (current) {
        if (PlayerIsIn(*current))
            return false;
        const Ref<DrivableVehicle> vehicle = current->GetComponent<DrivableVehicle>();
        const Ref<VehicleSource> source = vehicle ? vehicle->GetVehicleSource() : nullptr;
        // The garage's vehicle was left somewhere else: it stays where it is, and so does the spot.
        if (std::find(enteredVehicles.begin(), enteredVehicles.end(), source) == enteredVehicles.end())
            return false;
    }
    if (garageOccupied)
        return false;
    GlobalComponent::PoolManager& pool = GlobalComponent::PoolManager::Instance();
    for (const Ref<VehicleSource>& source : enteredVehicles) {
        const Ref<DrivableVehicle> vehicle = source ? source->RootVehicle() : nullptr;
        if (!vehicle) {
            // Collected here and erased after the loop, since erasing now would invalidate the
            // iteration.
            toRemove.push_back(source);
            continue;
        }
        // The vehicle with the player in it is not offered to the pool, and one that the pool
        // refuses stays listed; either keeps the spot taken. The loop still goes on: of an empty
        // car and the player's, the first leaves and the second makes the result false.
        if (!PlayerIsIn(vehicle->gameObject()) && pool.ReturnToPool(Ref<GameObject>(vehicle->gameObject())))
            toRemove.push_back(source);
    }
    std::erase_if(enteredVehicles, toRemovePredicate);
    toRemove.clear();
    return enteredVehicles.empty();
}

void GarageSensor::OnTriggerEnter(engine::physics::Collider& other) {
    const Ref<VehicleSource> source = other.GetComponent<VehicleSource>();
    if (source && std::find(enteredVehicles.begin(), enteredVehicles.end(), source) == enteredVehicles.end())
        enteredVehicles.push_back(source);
}

void GarageSensor::OnTriggerExit(engine::physics::Collider& other) {
    if (const Ref<VehicleSource> source = other.GetComponent<VehicleSource>())
        std::erase(enteredVehicles, source);
}

// A parked vehicle's own body and wheels stand on the spot with its source box: they are that vehicle, not
// something in its way.
void GarageSensor::OnTriggerStay(engine::physics::Collider& other) {
    if (other.GetComponent<VehicleSource>())
        return;
    const Ref<engine::physics::Rigidbody> body = other.attachedRigidbody();
    if (body && body->GetComponent<DrivableVehicle>())
        return;
    garageOccupied = true;
}

}  // namespace Game::Vehicle
