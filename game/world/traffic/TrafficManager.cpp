/*
 * Spawns the police and transformer cars that go after the player and keeps the counts that limit
 * them. Once the start delay has run out, the physics step drives a slow cycle that checks caps
 * and cooldowns, finds a free point, takes the car and its autopilot from the pool and sets the
 * autopilot going. Slots come back through callbacks hung on the pooled objects during the spawn:
 * returning a car returns the pilot still parented to it, and the pilot's own callback settles the
 * count. Pedestrians are only counted here, not spawned.
 */
#include "game/world/traffic/TrafficManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/character/factions/FactionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/CarTransformer.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/drivers/VehicleDriversWeight.h"
#include "game/npc/status/DriverStatus.h"

namespace Game::Traffic {
namespace {

using engine::GameObject;
using engine::Ref;
using GlobalComponent::PoolManager;
using PoolEvent = GlobalComponent::PoolEventProcessor::PoolEvent;
using Vehicle::Autopilot;
using Vehicle::DrivableVehicle;
using Vehicle::VehicleStatus;

// The clamp keeps a surplus release from driving a count negative, which would let out more cars
// than the cap allows: at a cap of 1, a count of -1 would admit two.
void Free(int32_t& count) {
    if (count > 0)
        --count;
}

}  // namespace

engine::Ref<TrafficManager> TrafficManager::instance;
const engine::StaticResetRegistrar TrafficManager::s_reset{&TrafficManager::ResetStatics};

void TrafficManager::ResetStatics() {
    instance = nullptr;
}

// A new designer field has to be added to this list by hand, or a copy silently gets its default.
// The slow update stays behind too: its lambda holds the source's this, so a copied one would
// spawn through the source.
TrafficManager::TrafficManager(const TrafficManager& other)
    : Behaviour(other),
      MaxPedestrians(other.MaxPedestrians),
      CopsPerStar(other.CopsPerStar),
      MaxTransformers(other.MaxTransformers),
      StartDelay(other.StartDelay),
      CopsSpawnCooldown(other.CopsSpawnCooldown),
      TransformerSpawnCooldown(other.TransformerSpawnCooldown),
      CollisionDetectionLayes(other.CollisionDetectionLayes),
      AutopilotPrefab(other.AutopilotPrefab),
      TransformerAutopilotPrefab(other.TransformerAutopilotPrefab),
      VehicleDriversWeight(other.VehicleDriversWeight),
      CopVehiclesPrefab(other.CopVehiclesPrefab),
      TransformerVehiclesPrefab(other.TransformerVehiclesPrefab),
      CopSpawnPoints(other.CopSpawnPoints),
      TransformerSpawnPoints(other.TransformerSpawnPoints),
      TransformerTour(other.TransformerTour) {}

TrafficManager& TrafficManager::Instance() {
    if (!instance)
        throw std::runtime_error("TrafficManager is not initialized");
    return *instance;
}

engine::Ref<TrafficManager> TrafficManager::TryInstance() {
    return instance;
}

// While one manager is registered, a later one neither replaces it here nor clears it in
// OnDestroy.
void TrafficManager::Awake() {
    if (!instance)
        instance = engine::Ref<TrafficManager>(this);
}

void TrafficManager::OnDestroy() {
    if (instance == engine::Ref<TrafficManager>(this))
        instance = nullptr;
}

void TrafficManager::TakePedestrianSlot() {
    ++pedestrianCount;
}

void TrafficManager::FreePedestrianSlot() {
    Free(pedestrianCount);
}

void TrafficManager::TakeCopVehicleSlot() {
    ++copVehicleCount;
}

void TrafficManager::FreeCopVehicleSlot() {
    Free(copVehicleCount);
}

void TrafficManager::TakeTransformerVehicleSlot() {
    ++transformerVehicleCount;
}

void TrafficManager::FreeTransformerVehicleSlot() {
    Free(transformerVehicleCount);
}


// Spawning ------------------------------------------------------------------------------------------------

void TrafficManager::Start() {
    startTime = engine::Time::time();
}

void TrafficManager::FixedUpdate() {
    // The slow update exists only after SetUp, so awaked guards the dereference below. The step
    // that ends the delay sets up and already advances the cycle.
    if (!awaked) {
        if (engine::Time::time() - startTime < StartDelay)
            return;
        SetUp();
    }
    slowUpdateProc->ProceedOnFixedUpdate();
}

// Registers once more in case the instance has become empty since Awake, through ResetStatics or
// the destruction of the manager that held it.
void TrafficManager::SetUp() {
    if (!instance)
        instance = engine::Ref<TrafficManager>(this);
    slowUpdateProc.emplace([this] { SpawnCycle(); }, SpawnCycleTime);
    awaked = true;
}

// At most one car a cycle: a transformer car when its turn has come, else a police car when one may come.
void TrafficManager::SpawnCycle() {
    // Asked first even when a transformer takes the turn, because the call also refreshes
    // maxCopsVehicle. A transformer spawn that fails, for instance with its points all occupied,
    // leaves the turn to the police.
    const bool cops = CheckCopsSpawn();
    if (CheckTransformerSpawn() && SpawnTransformerVehicle())
        return;
    if (cops)
        SpawnCopVehicle();
}

// The police standing drops by 1 a crime and no further once hostile (-10): a star per 2000 alone would
// never come, so any standing below zero is a first star.
int32_t TrafficManager::WantedStars() {
    FactionsManager* factions = nullptr;
    // A runtime_error from Instance() counts as zero stars, so no police come, and the exception
    // does not break off the spawn cycle.
    try {
        factions = &FactionsManager::Instance();
    } catch (const std::runtime_error&) {
        return 0;
    }
    const float standing = factions->GetPlayerRelationsValue(Faction::Police);
    if (standing >= 0.0f)
        return 0;
    // Truncation drops the part star: at 2000 to a star, -4500 gives 2.25 and so 2 stars, while
    // -10 gives 0, which max lifts to 1.
    return std::max(1, static_cast<int32_t>(std::trunc(-standing / PlayerRelations::OneStarWeight)));
}

bool TrafficManager::CheckCopsSpawn() {
    // The cap follows the standing at every check: 2 stars at 2 cars per star allow 4. When stars
    // are lost, this check removes no car; it only holds back new ones until the count is below
    // the cap again.
    maxCopsVehicle = CopsPerStar * WantedStars();
    if (maxCopsVehicle <= 0 || engine::Time::time() - lastCopsSpawnTime < CopsSpawnCooldown)
        return false;
    return copVehicleCount < maxCopsVehicle;
}

// The last spawn time starts at -1000, so with the default cooldown the first car does not have to
// wait.
bool TrafficManager::CheckTransformerSpawn() const {
    return transformerVehicleCount < MaxTransformers &&
           engine::Time::time() - lastTransformerSpawnTime > TransformerSpawnCooldown;
}

Ref<engine::Transform> TrafficManager::FreeSpawnPoint(const std::vector<Ref<engine::Transform>>& points,
                                                      const GameObject& vehiclePrefab) const {
    // Room is measured on the template, so nothing leaves the pool before a point is known to be
    // free. A template without vehicle data gets a radius of 3.
    const Ref<DrivableVehicle> vehicle = vehiclePrefab.GetComponent<DrivableVehicle>();
    const float radius = vehicle && vehicle->VehicleSpecificPrefab ? vehicle->VehicleSpecificPrefab->MaxLength : 3.0f;
    // List order is priority: the first clear point wins and empty entries are passed over.
    // Triggers, and colliders on layers outside the mask, do not occupy a point.
    for (const Ref<engine::Transform>& point : points) {
        if (point && engine::physics::Physics::OverlapSphere(point->position(), radius, CollisionDetectionLayes,
                                                             engine::physics::QueryTriggerInteraction::Ignore)
                         .empty())
            return point;
    }
    return nullptr;
}

Ref<DrivableVehicle> TrafficManager::TakeVehicle(const Ref<GameObject>& prefab, const engine::Transform& at) {
    const Ref<GameObject> object = PoolManager::Instance().TryGetFromPool(prefab, at.position(), at.rotation());
    return object ? object->GetComponent<DrivableVehicle>() : nullptr;
}

Ref<GameObject> TrafficManager::TakeDriverObject(const Ref<GameObject>& prefab, DrivableVehicle& vehicle) {
    const Ref<engine::Transform> seat = vehicle.VehiclePoints.TrafficDriverPosition;
    const engine::Transform& at = seat ? *seat : vehicle.transform();
    const Ref<GameObject> driver = PoolManager::Instance().TryGetFromPool(prefab, at.position(), at.rotation());
    // ReleaseWithVehicle tests this parent link with IsChildOf; without it the pilot would not go
    // back with the car.
    if (driver)
        driver->transform().SetParent(engine::MakeRef(vehicle.transform()));
    return driver;
}

// Registered last, so it runs first when the vehicle goes back: the drivers still under it go back with it.
void TrafficManager::ReleaseWithVehicle(const Ref<DrivableVehicle>& vehicle, const Ref<GameObject>& driver) {
    PoolManager::Instance().AddBeforeReturnEvent(
        vehicle, PoolEvent::Lambda([vehicle, driver](const Ref<GameObject>&) {
            if (!vehicle)
                return;
            // A car somebody still drives keeps its side. Otherwise the side is cleared, so that
            // the next use from the pool does not start with the police or transformer faction.
            if (!vehicle->CurrentDriver) {
                if (const Ref<VehicleStatus> status = vehicle->GetVehicleStatus())
                    status->Faction = Faction::NoneFaction;
            }
            // A driver parented elsewhere by now is left out and has to go back on his own.
            if (driver && driver->transform().IsChildOf(vehicle->transform()))
                PoolManager::Instance().ReturnToPool(driver);
        }));
}

// A single template is taken without a draw, so that it changes no other random draw of the game.
const Ref<GameObject>& TrafficManager::PickTemplate(const std::vector<Ref<GameObject>>& templates) {
    // Both callers turn back on an empty list first, since neither branch has anything to return
    // from one.
    if (templates.size() == 1)
        return templates.front();
    return templates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
}

Ref<DrivableVehicle> TrafficManager::SpawnCopVehicle() {
    if (CopVehiclesPrefab.empty() || !AutopilotPrefab)
        return nullptr;
    const Ref<GameObject>& prefab = PickTemplate(CopVehiclesPrefab);
    const Ref<engine::Transform> point = prefab ? FreeSpawnPoint(CopSpawnPoints, *prefab) : nullptr;
    const Ref<DrivableVehicle> vehicle = point ? TakeVehicle(prefab, *point) : nullptr;
    if (!vehicle)
        return nullptr;
    const Ref<GameObject> pilotObject = TakeDriverObject(AutopilotPrefab, *vehicle);
    const Ref<Autopilot> pilot = pilotObject ? pilotObject->GetComponent<Autopilot>() : nullptr;
    // No slot is taken yet, so giving the car back here leaves the count as it was.
    if (!pilot) {
        PoolManager::Instance().ReturnToPool(Ref<GameObject>(vehicle->gameObject()));
        return nullptr;
    }
    TakeCopVehicleSlot();
    // The callback tests this reference before use, because a pooled object may go back after the
    // manager is gone.
    const Ref<TrafficManager> self(this);
    // Each police car frees its slot once: here when it goes back with its driver aboard; at the drop when
    // the driver died in the seat; when the let-out driver goes back to his pool otherwise.
    PoolManager::Instance().AddBeforeReturnEvent(pilotObject, PoolEvent::Lambda([self, pilot](const Ref<GameObject>&) {
        if (!pilot)
            return;
        if (!pilot->DriverWasKilled && !pilot->DriverExit) {
            if (self)
                self->FreeCopVehicleSlot();
        } else if (pilot->DriverExit && !pilot->DriverWasKilled) {
            pilot->ChangeDropedCopKillEvent();
        }
        // Comes after the flags above have been read, and runs whether or not the slot was freed
        // here.
        pilot->DeInit();
    }));
    // The driver's callback on the car is registered before the one from ReleaseWithVehicle, so
    // when the car goes back the pilot is returned first and the driver after him.
    SeatCopDriver(vehicle, *prefab);
    ReleaseWithVehicle(vehicle, pilotObject);
    pilot->InitChase(vehicle->MainRigidbody());
    // The pause starts only when this car fills the cap: at a cap of 3 the first two may come in
    // successive cycles, and the third sets the time. The cap is the one from the last
    // CheckCopsSpawn, so a direct call without that check compares with an older figure.
    if (copVehicleCount >= maxCopsVehicle)
        lastCopsSpawnTime = engine::Time::time();
    return vehicle;
}

Ref<DrivableVehicle> TrafficManager::SpawnTransformerVehicle() {
    if (TransformerVehiclesPrefab.empty() || !TransformerAutopilotPrefab)
        return nullptr;
    const Ref<GameObject>& prefab = PickTemplate(TransformerVehiclesPrefab);
    const Ref<engine::Transform> point = prefab ? FreeSpawnPoint(TransformerSpawnPoints, *prefab) : nullptr;
    const Ref<DrivableVehicle> vehicle = point ? TakeVehicle(prefab, *point) : nullptr;
    if (!vehicle)
        return nullptr;
    const Ref<GameObject> pilotObject = TakeDriverObject(TransformerAutopilotPrefab, *vehicle);
    const Ref<Autopilot> pilot = pilotObject ? pilotObject->GetComponent<Autopilot>() : nullptr;
    if (!pilot) {
        PoolManager::Instance().ReturnToPool(Ref<GameObject>(vehicle->gameObject()));
        return nullptr;
    }
    const Ref<VehicleStatus> status = vehicle->GetVehicleStatus();
    const Ref<Vehicle::CarTransformer> form = vehicle->GetComponent<Vehicle::CarTransformer>();
    // The car takes over the health of its robot template. Current is set along with Max, so that
    // a car reused from the pool starts with full health.
    if (status && form && form->NPCRobotPrefab) {
        if (const auto robot = form->NPCRobotPrefab->GetComponentInChildren<Game::Enemy::HumanoidStatusNPC>(true)) {
            status->Health.Max = robot->Health.Max;
            status->Health.Current = robot->Health.Max;
        }
    }
    TakeTransformerVehicleSlot();
    const Ref<TrafficManager> self(this);
    // Unlike a police slot, this one is freed whatever became of the driver: it lasts exactly
    // until the pilot goes back to the pool.
    PoolManager::Instance().AddBeforeReturnEvent(pilotObject, PoolEvent::Lambda([self, pilot](const Ref<GameObject>&) {
        if (self)
            self->FreeTransformerVehicleSlot();
        if (pilot)
            pilot->DeInit();
    }));
    ReleaseWithVehicle(vehicle, pilotObject);
    // No driver is seated in a transformer car to bring a faction along, so the spawn sets it
    // directly.
    if (status)
        status->Faction = Faction::Transformer;
    if (TransformerTour.empty())
        pilot->InitChase(vehicle->MainRigidbody());
    else
        pilot->InitWaypointTour(TransformerTour, vehicle->MainRigidbody());
    // With the default cap of 1 each spawn fills the cap, so the 30 s run from the spawn and not
    // from the loss of the car: one lost after 40 s can be replaced at the next cycle.
    if (transformerVehicleCount >= MaxTransformers)
        lastTransformerSpawnTime = engine::Time::time();
    return vehicle;
}

// The driver sits at the wheel while the autopilot drives; the car's side is his.
void TrafficManager::SeatCopDriver(const Ref<DrivableVehicle>& vehicle, const GameObject& prefab) {
    // The seated driver is optional. Each early return leaves the car without one, and the spawn
    // goes on, as the autopilot is already aboard.
    if (!VehicleDriversWeight)
        return;
    const Ref<Vehicle::DummyDriver> chosen =
        VehicleDriversWeight->GetVehicleDriver(prefab.GetComponent<DrivableVehicle>());
    if (!chosen)
        return;
    PoolManager& pool = PoolManager::Instance();
    const Ref<GameObject> driverObject = pool.TryGetFromPool(
        Ref<GameObject>(chosen->gameObject()), vehicle->transform().position(), vehicle->transform().rotation());
    const Ref<Vehicle::DummyDriver> driver =
        driverObject ? driverObject->GetComponent<Vehicle::DummyDriver>() : Ref<Vehicle::DummyDriver>();
    if (!driver)
        return;
    // Registered before InitDriver, so that the return after a failed InitDriver runs DeInitDriver
    // as well.
    pool.AddBeforeReturnEvent(driverObject, PoolEvent::Lambda([driver](const Ref<GameObject>&) {
        if (driver)
            driver->DeInitDriver();
    }));
    driverObject->transform().SetParent(engine::MakeRef(vehicle->transform()));
    // The parent is looked up at the moment of return, not now: a driver who has left the car's
    // hierarchy by then is not pulled back with it.
    pool.AddBeforeReturnEvent(vehicle, PoolEvent::Lambda([vehicle, driverObject](const Ref<GameObject>&) {
        if (vehicle && driverObject && driverObject->transform().IsChildOf(vehicle->transform()))
            PoolManager::Instance().ReturnToPool(driverObject);
    }));
    if (!driver->InitDriver(vehicle)) {
        pool.ReturnToPool(driverObject);
        return;
    }
    // Reached only with the driver seated, so one who failed to take the wheel does not pass his
    // faction to the car. Without a status on either side the car keeps the faction it had.
    const Ref<VehicleStatus> status = vehicle->GetVehicleStatus();
    if (status && driver->DriverStatus)
        status->Faction = driver->DriverStatus->Faction;
}

}  // namespace Game::Traffic
