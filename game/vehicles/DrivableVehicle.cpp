/*
 * Takes a vehicle through its pooled life, its drivers, its collisions and its time in water.
 * Drive borrows a controller from the pool, puts it under the vehicle and hides the simple model;
 * GetOut hands that controller to a de-initialisation which may end later, and its callback
 * returns it. Contacts from the vehicle or from rerouted colliders meet in OnContact, which plays
 * effects and then deals damage. FixedUpdate follows the water surface, while a slower routine
 * decides whether the vehicle is deep in it. Awake must run before FixedUpdate.
 */
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/CarTransformer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "game/character/body/Human.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/scenes/GameManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/modes/events/GameEventManager.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/VehicleSource.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/world/sectors/SectorManager.h"
#include "game/world/traffic/TrafficDriver.h"

namespace Game::Vehicle {

using engine::Ref;
using engine::Vector3;
using engine::physics::Collision;
using GlobalComponent::PoolManager;
using GlobalComponent::TypeOfSound;

DrivableVehicle::Layers DrivableVehicle::s_layers;
const engine::StaticResetRegistrar DrivableVehicle::s_reset{&DrivableVehicle::ResetStatics};

// Zero is what ResolveLayers takes as not looked up, so the next vehicle to wake fills the numbers
// in again.
void DrivableVehicle::ResetStatics() {
    s_layers = Layers{};
}

void DrivableVehicle::ResolveLayers() {
    // The numbers are shared by all vehicles: one that is already set is kept, and one still at
    // zero is looked up by name.
    const auto resolve = [](int32_t& number, const char* name) {
        if (number == 0)
            number = engine::LayerMask::NameToLayer(name);
    };
    resolve(s_layers.character, "Character");
    resolve(s_layers.smallDynamic, "SmallDynamic");
    resolve(s_layers.terrain, "Terrain");
    resolve(s_layers.complexStatic, "ComplexStaticObject");
    resolve(s_layers.simpleStatic, "SimpleStaticObject");
    resolve(s_layers.bigDynamic, "BigDynamic");
    resolve(s_layers.defaultLayer, "Default");
}

// Copies the settings listed here and nothing else. The controllers, drivers, obstacle and cached
// components stay out of the list, so a copy doesn't share a running drive with its source. A new
// setting has to be added to this list, or copies will lose it.
DrivableVehicle::DrivableVehicle(const DrivableVehicle& other)
    : Behaviour(other),
      IInitable(other),
      TransformerChangerItemID(other.TransformerChangerItemID),
      VehicleSubstrateColider(other.VehicleSubstrateColider),
      Wheels(other.Wheels),
      VehicleControllerPrefab(other.VehicleControllerPrefab),
      VehicleSpecificPrefab(other.VehicleSpecificPrefab),
      SoundsPrefab(other.SoundsPrefab),
      SimpleModel(other.SimpleModel),
      BodyRenderers(other.BodyRenderers),
      BodyMaterials(other.BodyMaterials),
      Tuning(other.Tuning),
      Acceleration(other.Acceleration),
      MaxSpeed(other.MaxSpeed),
      DamagePerSpeed(other.DamagePerSpeed),
      SpeedForImpact(other.SpeedForImpact),
      DamagingFromCollision(other.DamagingFromCollision),
      VehiclePoints(other.VehiclePoints),
      WaterSensor(other.WaterSensor),
      MaxAcceptableWaterHigh(other.MaxAcceptableWaterHigh),
      ToSitPositionLerpTic(other.ToSitPositionLerpTic),
      ExitRightMinDistance(other.ExitRightMinDistance),
      ExitLeftMinDistance(other.ExitLeftMinDistance),
      ExitUpMinDistance(other.ExitUpMinDistance),
      isTransformer(other.isTransformer) {}

void DrivableVehicle::Awake() {
    ResolveLayers();
    AnimateGetInOut = true;
    // The component decides: whatever value was copied or set before is overwritten here.
    isTransformer = static_cast<bool>(GetComponent<CarTransformer>());
    vehicleSource = gameObject().GetComponentInChildren<VehicleSource>(true);
    if (vehicleSource) {
        // Kept for AddObstacle, which shapes the navigation obstacle after this box.
        boxSource = vehicleSource->SourceCollider();
        vehicleSource->SetRootVehicle(Ref<DrivableVehicle>(this));
    }
    // FixedUpdate uses this timer without checking that it exists, so it must be made here.
    verySlowUpdateProc.emplace([this] { VerySlowUpdate(); }, PoolReturnCheckTime);
}

void DrivableVehicle::OnEnable() {
    StopVehicle();
    StartRoutine(CheckingIsOnWater());
}

void DrivableVehicle::Init() {
    // Checked before anything is changed, so a vehicle without a controller template stops here by
    // exception.
    if (!VehicleControllerPrefab)
        throw std::runtime_error(gameObject().name() + " DrivableVehicle is missing VehicleControllerPrefab");
    if (const Ref<VehicleStatus> status = GetVehicleStatus())
        status->Initialization(true);
    // This also rebuilds the inertia tensor, even when no centre of mass is set.
    ApplyCenterOfMass(VehiclePoints.CenterOfMass);
    ChangeBodyColor(BodyRenderers);
    if (!WaterSensor)
        WaterSensor = gameObject().GetComponentInChildren<Character::WaterSensor>(true);
    if (WaterSensor)
        WaterSensor->Init();
}

// Brings the vehicle back to an undriven state for its next use: the reserved, the current and the
// still closing controller are dealt with in turn, then the driver, the obstacle and the water
// state are cleared.
void DrivableVehicle::DeInit() {
    AnimateGetInOut = true;
    ReleaseReservedController();
    if (controller) {
        // Taken back with the driver still in: nobody hears of a get-out, the controller just goes.
        const Ref<VehicleController> leaving = controller;
        controller = nullptr;
        // No callback is passed, so OnControllerDeInitialised doesn't run for this controller;
        // finishing it and returning it to the pool are done right here.
        leaving->DeInit(nullptr);
        leaving->FinishDeInit();
        PoolManager::Instance().ReturnToPool(leaving);
    }
    // A door still closing behind the last driver: the controller goes back now, with its vehicle.
    if (oldController)
        oldController->FinishDeInit();
    CurrentDriver = nullptr;
    RemoveObstacle();
    if (WaterSensor)
        WaterSensor->Reset();
    // The default surface height stands for no water, so the next use doesn't start with the last
    // lake's level.
    waterDepth = Character::WaterSensor::defaultSurfaceHeight;
    DeepInWater = false;
}

Ref<engine::physics::Rigidbody> DrivableVehicle::MainRigidbody() {
    // Found on first use and then kept; while there is none, each call looks again.
    if (!mainRigidbody)
        mainRigidbody = GetComponent<engine::physics::Rigidbody>();
    return mainRigidbody;
}

Ref<VehicleStatus> DrivableVehicle::GetVehicleStatus() {
    if (!vehStatus)
        vehStatus = gameObject().GetComponentInChildren<VehicleStatus>(true);
    return vehStatus;
}

bool DrivableVehicle::DriverIsVulnerable() {
    const Ref<VehicleStatus> status = GetVehicleStatus();
    // A vehicle without a status gives its driver no protection.
    return !status || !status->IsArmored;
}

float DrivableVehicle::Speed() {
    const Ref<engine::physics::Rigidbody> body = MainRigidbody();
    if (!body)
        return 0.0f;
    // The velocity along the vehicle's nose, times 3.6 to turn metres per second into kilometres
    // per hour. Driving forward at 10 gives 36, reversing at 10 gives -36, and a pure sideways
    // slide gives 0.
    return Vector3::Dot(body->velocity(), transform().forward()) * 3.6f;
}

bool DrivableVehicle::IsAbleToEnter() {
    const Ref<engine::physics::Rigidbody> body = MainRigidbody();
    // The full velocity in any direction, not scaled by 3.6 as in Speed, so MaxSpeedToEnter is
    // compared in world units per second and sliding or falling counts too.
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    return speed < MaxSpeedToEnter && !isTransformer;
}

bool DrivableVehicle::PointOnTheLeft(const Vector3& pointPosition) {
    const Vector3 position = transform().position();
    const Vector3 right = transform().right();
    return Vector3::Distance(pointPosition, position + right) < Vector3::Distance(pointPosition, position - right);
}

// The controller with the model's part, or none when either pool has all its instances out (the pool says
// so once): nothing is kept of a half-made drive.
Ref<VehicleController> DrivableVehicle::TakeController() const {
    PoolManager& pool = PoolManager::Instance();
    const Ref<engine::GameObject> taken = pool.TryGetFromPool(VehicleControllerPrefab);
    const Ref<VehicleController> ready = taken ? taken->GetComponent<VehicleController>() : nullptr;
    if (ready && ready->TakeSpecific(VehicleSpecificPrefab))
        return ready;
    // Reached when the object has no controller component or its model's part couldn't be had;
    // either way the object goes back.
    if (taken)
        pool.ReturnToPool(taken);
    return nullptr;
}

// Gives back a controller that was taken but never driven. The model's part goes first and its
// reference is cleared, so the pooled controller doesn't hold on to a part that others may take.
void DrivableVehicle::ReturnUndriven(const Ref<VehicleController>& taken) {
    if (!taken)
        return;
    PoolManager& pool = PoolManager::Instance();
    if (taken->VehicleSpecific) {
        pool.ReturnToPool(taken->VehicleSpecific);
        taken->VehicleSpecific = nullptr;
    }
    pool.ReturnToPool(taken);
}

// False means just one thing: a controller was needed and the pools couldn't supply it. A vehicle
// that already has one, reserved or driving, or that has no controller template, answers true
// without taking anything.
bool DrivableVehicle::ReserveController() {
    if (reservedController || controller || !VehicleControllerPrefab)
        return true;
    reservedController = TakeController();
    if (!reservedController)
        return false;
    // The reserved controller stays inactive until Drive switches it on.
    reservedController->gameObject().SetActive(false);
    return true;
}

bool DrivableVehicle::HasReservedController() const {
    return static_cast<bool>(reservedController);
}

void DrivableVehicle::ReleaseReservedController() {
    // The field is cleared before the return, so the vehicle no longer refers to a controller the
    // pool may give to another. With nothing reserved, ReturnUndriven does nothing.
    const Ref<VehicleController> reserved = reservedController;
    reservedController = nullptr;
    ReturnUndriven(reserved);
}

// Puts a controller to work on this vehicle. A null driver is allowed and leaves the faction
// alone. A vehicle that is already driven, or for which no controller can be had, is left
// untouched, since the controller is secured before the first change.
void DrivableVehicle::Drive(const Ref<Character::CharacterController::Player>& driver) {
    if (!VehicleControllerPrefab || controller)
        return;
    // A reservation is used up first, so a drive reserved in advance doesn't depend on what the
    // pools have left now.
    const Ref<VehicleController> taken = reservedController ? reservedController : TakeController();
    reservedController = nullptr;
    if (!taken)
        return;
    taken->gameObject().SetActive(true);
    ChangeSubstrate(false);
    // Only a status found here for the first time is initialised. One that Init already found
    // isn't initialised again just because someone gets in.
    if (!vehStatus && GetVehicleStatus())
        vehStatus->Initialization(true);
    if (vehStatus) {
        vehStatus->SetCameraIgnoreCollision();
        if (driver)
            vehStatus->Faction = driver->Faction;
    }
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        body->SetVelocity(Vector3::zero());
    PoolManager& pool = PoolManager::Instance();
    controller = taken;
    const Ref<engine::GameObject> simpleModel = SimpleModel;
    // Ties the simple model to the controller's return: whichever path sends the controller back
    // to the pool, the plain model shows again. The lambda holds the model itself, so it doesn't
    // need the vehicle.
    pool.AddBeforeReturnEvent(controller, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                                              [simpleModel](const Ref<engine::GameObject>&) {
                                                  if (simpleModel)
                                                      simpleModel->SetActive(true);
                                              }));
    engine::Transform& controllerTransform = controller->transform();
    // The controller sits at the vehicle's origin, with its rotation, before Init runs on it.
    controllerTransform.SetParent(engine::MakeRef(transform()));
    controllerTransform.SetLocalPosition(Vector3::zero());
    controllerTransform.SetLocalRotation(engine::Quaternion::identity());
    controller->Init(Ref<DrivableVehicle>(this));
    if (SimpleModel)
        SimpleModel->SetActive(false);
    // The traffic driver gives way to the new controller, and with it gone HasTrafficDriver no
    // longer keeps the vehicle out of the pool.
    if (const Ref<Traffic::TrafficDriver> traffic = gameObject().GetComponentInChildren<Traffic::TrafficDriver>(true))
        pool.ReturnToPool(traffic);
    // A police car taken over would otherwise go on chasing whoever now drives it.
    if (const Ref<Autopilot> autopilot = gameObject().GetComponentInChildren<Autopilot>(true))
        autopilot->StopDriving();
    // Raised once the controller is in place, so listeners see a vehicle that is already driven.
    GlobalComponent::Qwest::GameEventManager::Instance().Event.GetIntoVehicleEvent(Ref<DrivableVehicle>(this));
    AnimateGetInOut = true;
}

// Starts the get-out; the controller's return to the pool and the get-out event follow in the
// callback. The driver and the status's faction are cleared at once, without waiting for the door.
void DrivableVehicle::GetOut() {
    CurrentDriver = nullptr;
    if (controller) {
        const Ref<VehicleController> leaving = controller;
        // Both fields change before DeInit is called, because its callback may run at once: it
        // expects the controller to be gone, and clears oldController when it finds the leaving
        // one there.
        oldController = leaving;
        controller = nullptr;
        const Ref<DrivableVehicle> self(this);
        leaving->DeInit([self, leaving] {
            // The callback may come late, so it first checks that the vehicle still exists.
            if (self)
                self->OnControllerDeInitialised(leaving);
        });
    }
    if (const Ref<VehicleStatus> status = GetVehicleStatus()) {
        status->RemoveCameraIgnoreCollision();
        status->Faction = ::Faction::NoneFaction;
    }
}

// Runs when the controller's de-initialisation ends, at once or after its door closed. A driver who got
// in again meanwhile drives another controller: the wheels stay theirs.
void DrivableVehicle::OnControllerDeInitialised(const Ref<VehicleController>& leaving) {
    if (!controller)
        ChangeSubstrate(true);
    // A later get-out may have put another controller here; that one is still closing and must
    // stay recorded.
    if (oldController == leaving)
        oldController = nullptr;
    PoolManager::Instance().ReturnToPool(leaving);
    GlobalComponent::Qwest::GameEventManager::Instance().Event.GetOutVehicleEvent(Ref<DrivableVehicle>(this));
}

// The driver's pool return ends its seat: the vehicle lets go of its status only while that is still the
// driver's, so a player who took the wheel meanwhile stays its driver.
void DrivableVehicle::SetDummyDriver(const Ref<Game::Vehicle::DummyDriver>& driver) {
    if (!driver)
        return;
    DummyDriver = driver;
    const Ref<HitEntity> seat = driver->DriverStatus;
    CurrentDriver = seat;
    const Ref<DrivableVehicle> self(this);
    PoolManager::Instance().AddBeforeReturnEvent(
        driver, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(self, [self, driver, seat](const Ref<engine::GameObject>&) {
            // Another driver may have been set since, and that one must not be cleared.
            if (self->DummyDriver == driver)
                self->DummyDriver = nullptr;
            if (!seat || self->CurrentDriver != seat)
                return;
            self->CurrentDriver = nullptr;
            if (const Ref<VehicleStatus> status = self->GetVehicleStatus())
                status->Faction = ::Faction::NoneFaction;
        }));
}

void DrivableVehicle::DrowningDummyDriver() {
    // A driver who is no longer on the vehicle is left alone, as is one in shallow water.
    if (!DeepInWater || !DummyDriver || !DummyDriver->DriverOnVehicle())
        return;
    DummyDriver->DropRagdoll(nullptr, Vector3::zero(), false, true, waterDepth);
    CurrentDriver = nullptr;
    if (const Ref<VehicleStatus> status = GetVehicleStatus())
        status->Faction = ::Faction::NoneFaction;
}

void DrivableVehicle::ResetDriver() {
    CurrentDriver = nullptr;
    if (const Ref<VehicleStatus> status = GetVehicleStatus())
        status->Faction = ::Faction::NoneFaction;
}

// Makes the vehicle an obstacle for navigation and tells whether one was added; false means it
// already was one. Without a source box the obstacle keeps its default centre and size.
bool DrivableVehicle::AddObstacle() {
    if (obstacle)
        return false;
    obstacle = gameObject().AddComponent<engine::nav::NavMeshObstacle>();
    obstacle->shape = engine::nav::NavMeshObstacleShape::Box;
    if (boxSource) {
        // The box in the root's frame: the source box may sit on a child.
        const engine::Transform& box = boxSource->transform();
        obstacle->center = transform().InverseTransformPoint(box.TransformPoint(boxSource->center));
        obstacle->size = Vector3::Scale(boxSource->size, box.lossyScale());
    }
    obstacle->carving = true;
    // The navigation mesh is cut while the vehicle moves as well, not just once it has come to
    // rest.
    obstacle->carveOnlyStationary = false;
    return true;
}

void DrivableVehicle::RemoveObstacle() {
    if (!obstacle)
        return;
    // Disabled first, so it stops counting even if the destruction takes effect later. Clearing
    // the field lets AddObstacle make a new one.
    obstacle->SetEnabled(false);
    engine::Object::Destroy(obstacle);
    obstacle = nullptr;
}

void DrivableVehicle::StopVehicle() {
    // Inactive children are included, since ChangeSubstrate may have switched the wheels off.
    for (const Ref<engine::physics::WheelCollider>& wheel :
         gameObject().GetComponentsInChildren<engine::physics::WheelCollider>(true))
        wheel->brakeTorque = BrakeTorqueOnStart;
}

// Swaps the real wheels for the plain substrate collider and back: true while nobody drives, false
// for a drive. One is on while the other is off, and a vehicle that lacks either is left as it is.
void DrivableVehicle::ChangeSubstrate(bool isSubstrate) {
    if (!Wheels || !VehicleSubstrateColider)
        return;
    Wheels->SetActive(!isSubstrate);
    VehicleSubstrateColider->SetActive(isSubstrate);
}

std::shared_ptr<engine::render::Material> DrivableVehicle::GetBodyMaterial() {
    if (BodyMaterials.empty())
        return nullptr;
    // Drawn once and then kept while it fits the list, so body and interior, painted by separate
    // calls, get the same colour. With 4 materials an index from 0 to 3 stays, and -1 or 4 leads
    // to a new draw.
    if (bodyMaterialIndex < 0 || bodyMaterialIndex >= static_cast<int32_t>(BodyMaterials.size()))
        bodyMaterialIndex = engine::Random::Range(0, static_cast<int>(BodyMaterials.size()));
    return BodyMaterials[static_cast<size_t>(bodyMaterialIndex)];
}

void DrivableVehicle::ChangeBodyColor(const std::vector<Ref<engine::render::Renderer>>& renderers) {
    if (!Tuning)
        return;
    // Without colours to choose from the body keeps its own.
    const std::shared_ptr<engine::render::Material> body = GetBodyMaterial();
    if (!body)
        return;
    for (const Ref<engine::render::Renderer>& renderer : renderers) {
        if (!renderer)
            continue;
        std::vector<std::shared_ptr<engine::render::Material>> materials = renderer->sharedMaterials();
        // A lone material is replaced whatever its name, since it covers the whole renderer.
        if (materials.size() == 1) {
            renderer->SetSharedMaterials({body});
            continue;
        }
        // Searched from the end, and only the first match found is replaced: of Glass, BodyA and
        // BodyB, BodyB changes and BodyA stays.
        for (auto it = materials.rbegin(); it != materials.rend(); ++it) {
            if (*it && (*it)->name.starts_with("Body")) {
                *it = body;
                renderer->SetSharedMaterials(std::move(materials));
                // The list has just been moved away, so the loop must not touch its iterator
                // again.
                break;
            }
        }
    }
}

void DrivableVehicle::ApplyCenterOfMass(const Ref<engine::Transform>& newCenterOfMass) {
    const Ref<engine::physics::Rigidbody> body = MainRigidbody();
    // The marker's local position doesn't include the vehicle's own scale, so it is applied here:
    // a marker at 0.5 under a scale of 2 gives 1.
    if (body && newCenterOfMass)
        body->SetCenterOfMass(Vector3::Scale(newCenterOfMass->localPosition(), transform().localScale()));
    CalculateInertiaTensor();
}

// Sets the body's resistance to turning from the status collider's size, and does nothing if the
// body, the status or that collider is missing. The vehicle is turned upright for the measurement
// and back at the end, so there must be no early return in between.
void DrivableVehicle::CalculateInertiaTensor() {
    const Ref<engine::physics::Rigidbody> body = MainRigidbody();
    const Ref<VehicleStatus> status = GetVehicleStatus();
    if (!body || !status)
        return;
    const Ref<engine::physics::Collider> box = status->GetComponent<engine::physics::Collider>();
    if (!box)
        return;
    // The box's size in the vehicle's own frame: measured with the vehicle upright.
    const engine::Quaternion kept = transform().rotation();
    transform().SetRotation(engine::Quaternion::identity());
    // The bounds follow the world axes, so a tilted vehicle would measure larger than it is.
    const Vector3 size = box->bounds().size();
    const float m = body->mass * MagicConstant;
    body->SetInertiaTensorRotation(engine::Quaternion::identity());
    // Each axis takes the squares of the other two sides. A box of 2 by 1.5 by 4 gives 18.25, 20
    // and 6.25, each times m, so it rolls about its length most easily.
    body->SetInertiaTensor(Vector3((size.y * size.y + size.z * size.z) * m, (size.x * size.x + size.z * size.z) * m,
                                   (size.x * size.x + size.y * size.y) * m));
    body->SetAngularVelocity(Vector3::zero());
    transform().SetRotation(kept);
}

bool DrivableVehicle::HasTrafficDriver() const {
    return static_cast<bool>(gameObject().GetComponentInChildren<Traffic::TrafficDriver>(true));
}

void DrivableVehicle::VerySlowUpdate() {
    // A vehicle stays while it is in an active sector, or while a traffic driver, even an inactive
    // one, is under it.
    if (GlobalComponent::SectorManager::Instance().IsInActiveSector(transform().position()) || HasTrafficDriver())
        return;
    // False means the pool didn't take the vehicle, and then it is destroyed below.
    if (PoolManager::Instance().ReturnToPool(engine::MakeRef(gameObject())))
        return;
    if (Managers::GameManager::ShowDebugs)
        engine::Log::Info("Shouldn't happen: Vehicle Destroy on DrivableVehicle");
    engine::Object::Destroy(engine::MakeRef(gameObject()));
}

void DrivableVehicle::FixedUpdate() {
    verySlowUpdateProc->ProceedOnFixedUpdate();
    const float step = engine::Time::fixedDeltaTime();
    // The timer falls by 2 a second and stops once it reaches -1. Set to 1 by a prop hit, it goes
    // below zero after just over half a second, which lets the next prop hit sound.
    if (hitTimer > -1.0f)
        hitTimer -= 2.0f * step;
    CheckWaterDepth();
    // The surface height is read anew each step, while DeepInWater is as old as the routine's last
    // check, so InWater is asked again here.
    if (WaterSensor && WaterSensor->InWater() && DeepInWater && CurrentDriver) {
        CurrentDriver->Drowning(waterDepth, 1.0f);
        GlobalComponent::Qwest::GameEventManager::Instance().Event.VehicleDrawingEvent(Ref<DrivableVehicle>(this));
    }
    DrowningDummyDriver();
    CheckLocationOnGround();
}

// The water surface counts only while the vehicle is in the water: the sensor remembers the last one it
// entered, and a vehicle that drove out of a lake is not deep in it.
void DrivableVehicle::CheckWaterDepth() {
    const bool inWater = WaterSensor && WaterSensor->InWater();
    waterDepth = inWater ? WaterSensor->CurrWaterSurfaceHeight() : Character::WaterSensor::defaultSurfaceHeight;
}

engine::Routine DrivableVehicle::CheckingIsOnWater() {
    while (true) {
        CheckWaterDepth();
        // The highest water level the vehicle bears, as a world height: waterDepth is the height
        // of the surface, not a distance below it. An upright vehicle at height 10 with an
        // allowance of 1.5 is deep once the surface passes 11.5. Upside down the limit drops to
        // 8.5.
        const float limit = (transform().position() + transform().up() * MaxAcceptableWaterHigh).y;
        DeepInWater = WaterSensor && WaterSensor->InWater() && waterDepth > limit;
        co_await engine::WaitForSeconds(WaterCheckTime);
    }
}

void DrivableVehicle::OnCollisionEnter(const Collision& collision) {
    OnContact(collision);
}

// The common entry for the vehicle's own contacts and those handed over by ContactRerouting.
// Effects come first and have thresholds of their own, so a touch too weak for damage can still be
// heard. Past the empty check, ApplyContactDamage can rely on a first contact.
void DrivableVehicle::OnContact(const Collision& collision) {
    Effects(collision);
    if (collision.contacts.empty())
        return;
    const float impact = Vector3::Dot(collision.relativeVelocity, collision.contacts.front().normal);
    // The size alone is compared, so a fast contact with a negative speed still reaches
    // OnContactSpecific, though it deals no damage.
    if (std::abs(impact) < SpeedForImpact)
        return;
    ApplyContactDamage(collision, impact);
    OnContactSpecific(collision);
}

// A contact that moves the bodies apart reports a negative speed: it deals no damage rather than healing.
void DrivableVehicle::ApplyContactDamage(const Collision& collision, float impact) {
    const float damage = impact * DamagePerSpeed;
    if (damage <= 0.0f || !collision.gameObject)
        return;
    const Vector3 point = collision.contacts.front().point;
    const int32_t layer = collision.gameObject->layer();
    // Hitting another vehicle hurts that vehicle's status, not this one's. The status is looked
    // for below the touched collider's object first, then above it, as the collider may sit on a
    // child.
    if (layer == s_layers.bigDynamic) {
        const engine::GameObject& other = collision.collider ? collision.collider->gameObject() : *collision.gameObject;
        Ref<VehicleStatus> status = other.GetComponentInChildren<VehicleStatus>(true);
        if (!status)
            status = other.GetComponentInParent<VehicleStatus>(true);
        if (status)
            status->OnHit(DamageType::Collision, CurrentDriver, damage, point,
                          (point - transform().position()).normalized(), 0.0f);
    }
    const bool solid = layer == s_layers.complexStatic || layer == s_layers.simpleStatic || layer == s_layers.terrain;
    // This vehicle takes damage here only from static objects and terrain, and only when the
    // setting allows it. The call to GetVehicleStatus also fills vehStatus, which the next line
    // uses.
    if (DamagingFromCollision && solid && GetVehicleStatus())
        vehStatus->OnHit(DamageType::Collision, CurrentDriver, damage, point,
                         collision.contacts.front().normal.normalized(), 0.0f);
}

// Picks a sound, and sparks if someone drives, by the layer that was hit and the speed v along the
// contact normal. Terrain contacts make neither, which keeps rolling over the ground quiet.
void DrivableVehicle::Effects(const Collision& collision) {
    if (collision.contacts.empty() || !collision.gameObject)
        return;
    const int32_t layer = collision.gameObject->layer();
    if (layer == s_layers.terrain)
        return;
    GlobalComponent::PointSoundManager* sounds = GlobalComponent::PointSoundManager::Instance();
    const Vector3 point = collision.contacts.front().point;
    const float v = std::abs(Vector3::Dot(collision.relativeVelocity, collision.contacts.front().normal));
    const auto play = [&](TypeOfSound type) {
        // Without a sound manager the hit is silent, but the sparks still come.
        if (sounds != nullptr)
            sounds->PlaySoundAtPoint(point, type);
    };
    const auto hitWithSparks = [&](TypeOfSound strongest) {
        // The given sound is for hits below relativeSpeedForStrongHit; from that speed on
        // StrongCarHit replaces it.
        play(v < relativeSpeedForStrongHit ? strongest : TypeOfSound::StrongCarHit);
        if (controller)
            controller->Particles(collision);
    };
    if (layer == s_layers.character) {
        if (v <= SoundingImpactSpeed)
            return;
        const auto body =
            Character::PlayerInteractionsManager::CurrentPlayer().As<Character::CharacterController::Human>();
        // A player whose current body is a transformer sounds like metal; other characters sound
        // like a body.
        const bool robot = collision.gameObject->CompareTag("Player") && body && body->IsTransformer;
        play(robot ? TypeOfSound::CarHitCar : TypeOfSound::CarHitHuman);
    } else if (layer == s_layers.simpleStatic || layer == s_layers.complexStatic) {
        hitWithSparks(TypeOfSound::CarHit);
    } else if ((layer == s_layers.bigDynamic && v > SoundingImpactSpeed) || layer == s_layers.defaultLayer) {
        // Big dynamic objects must be hit faster than SoundingImpactSpeed, while the default layer
        // answers at any speed.
        hitWithSparks(TypeOfSound::CarHitCar);
    } else if (layer == s_layers.smallDynamic && v > LightPropImpactSpeed) {
        if (collision.rigidbody) {
            // Only props lighter than LightPropMass sound, and not again until hitTimer has run
            // out, so ploughing through a heap doesn't play a sound for each piece. A heavier prop
            // with a rigidbody stays silent.
            if (collision.rigidbody->mass < LightPropMass && hitTimer < 0.0f) {
                hitTimer = 1.0f;
                play(TypeOfSound::CarHitHuman);
            }
        } else {
            // A prop without a rigidbody can't be pushed away, so it counts as a solid hit.
            hitWithSparks(TypeOfSound::CarHit);
        }
    }
}

// Tells whether the left exit is blocked and sets the offset at which the driver can leave. Left
// is preferred; if it is blocked, right is tried, and if that is blocked too, the way out is up.
// The offset is set in all three cases, so it can be used whatever the answer.
bool DrivableVehicle::IsDoorBlockedOffset(int32_t blockedLayerMask, const Ref<engine::Transform>& /*driver*/,
                                          Vector3& offset, bool horizontalCheckOnly) {
    const float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 2.0f;
    // Half the height up, so the side rays pass over low kerbs: without a specific part the height
    // is 2 and they start 1 above the origin.
    const Vector3 origin = transform().position() + transform().up() * (height * 0.5f);
    const Vector3 right = transform().right();
    const bool leftBlocked = engine::physics::Physics::Raycast(origin, -right, ExitLeftMinDistance, blockedLayerMask);
    bool downBlocked = false;
    if (!horizontalCheckOnly) {
        // The current player body's capsule, whoever asks.
        const Ref<HitEntity> body = Character::PlayerInteractionsManager::CurrentPlayer();
        const Ref<engine::physics::CapsuleCollider> capsule =
            body ? body->GetComponent<engine::physics::CapsuleCollider>() : nullptr;
        if (capsule) {
            const engine::Transform& at = capsule->transform();
            const Vector3 top = at.position() + capsule->center + at.up() * (capsule->height * 0.5f);
            // The ray covers 0.8 of the capsule from its top, so for a height of 2 it ends 0.4
            // above the foot and the ground stood on doesn't count as a block.
            downBlocked = engine::physics::Physics::Raycast(top, -at.up(), 0.8f * capsule->height, blockedLayerMask);
        }
    }
    if (leftBlocked || downBlocked) {
        if (engine::physics::Physics::Raycast(origin, right, ExitRightMinDistance, blockedLayerMask))
            offset = Vector3::up() * ExitUpMinDistance;
        else
            offset = right * ExitRightMinDistance;
        return true;
    }
    offset = -right * ExitLeftMinDistance;
    return false;
}

}  // namespace Game::Vehicle
