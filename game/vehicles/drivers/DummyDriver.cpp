/*
 * Seats a posed driver model in a vehicle and later swaps it for a pooled NPC. InitDriver fills
 * the seat, and the driver then leaves either through InitOutOfVehicle, a routine spread over
 * several frames that ends in LetOut, or through DropRagdoll, which does it all in one call.
 * DriverDie only changes the pose and the DriverDead flag that these exits read. Both exits
 * require a seated model and driverOnVehicle, and both finish by stopping the vehicle, releasing
 * the traffic driver and returning this object to its pool. Before-return callbacks registered
 * with the pool release the seat status and the pedestrian slot.
 */
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/autopilot/Autopilot.h"

#include <string>

#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/ik/RealFixedJoint.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/smart/SmartHumanoidAnimationController.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/status/DriverStatus.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/world/traffic/TrafficDriver.h"
#include "game/world/traffic/TrafficManager.h"

namespace Game::Vehicle {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Enemy::BaseNPC;
using Enemy::HumanoidStatusNPC;
using Enemy::SmartHumanoidController;
using GlobalComponent::PoolEventProcessor;
using GlobalComponent::PoolManager;

namespace {

// The seated model's bone that carries the seat status.
Ref<Transform> ModelHips(const GameObject& model) {
    const Ref<Transform> metarig = model.transform().Find("metarig");
    const Ref<Transform> hips = metarig ? metarig->Find("hips") : Ref<Transform>();
    // Falling back to the model's root means the seat status has a parent even on a skeleton with
    // other bone names.
    return hips ? hips : engine::MakeRef(model.transform());
}

// While it climbs out the NPC is carried by the vehicle and bumps into nothing.
void SetCarried(const BaseNPC& npc, bool carried) {
    // Set to true when the get-out starts and back to false in LetOut, before the NPC walks or
    // becomes a ragdoll. A kinematic body ignores forces, so the vehicle's movement carries it
    // through the parent link alone.
    if (npc.SpecificNpcLinks)
        for (const Ref<engine::physics::Collider>& collider : npc.SpecificNpcLinks->ModelColliders)
            if (collider)
                collider->isTrigger = carried;
    if (npc.NPCRigidbody)
        npc.NPCRigidbody->isKinematic = carried;
}

// The path of `bone` below `root`, as Find takes it.
std::string PathBelow(const Transform& root, const Transform& bone) {
    // Built from the bone upwards, with each parent put in front: for an arm under hips/spine it
    // grows from "arm" to "spine/arm" to "hips/spine/arm". The root's own name is left out.
    std::string path;
    for (const Transform* at = &bone; at && at != &root; at = at->parent().Get())
        path = path.empty() ? at->name() : at->name() + "/" + path;
    return path;
}

// An arm of the model reaches as the same arm of the seat's pose does, for the point of the seat that one
// reaches for; an arm whose counterpart reaches for nothing is left to the copied pose.
void ReachLike(Game::GlobalComponent::RealFixedJoint& arm, const Transform& model, const Transform& ideal) {
    const Ref<Transform> bone = ideal.Find(PathBelow(model, arm.transform()));
    const auto like = bone ? bone->GetComponent<Game::GlobalComponent::RealFixedJoint>() : nullptr;
    // The arm's own Target is needed too, since it is moved below rather than replaced by the
    // pose's.
    if (!like || !like->Target || !arm.Target) {
        arm.SetEnabled(false);
        return;
    }
    arm.OfsetRotation = like->OfsetRotation;
    arm.ForearmOfsetRotation = like->ForearmOfsetRotation;
    arm.HandOfsetRotation = like->HandOfsetRotation;
    arm.Transition = like->Transition;
    arm.elbowAngle = like->elbowAngle;
    // Carries the point from the pose's space into the model's. With an unrotated, unscaled pose
    // at the origin and its target at (0.3, 1, 0.5), a model standing unrotated and unscaled at
    // (10, 0, 0) gets its target at (10.3, 1, 0.5).
    arm.Target->SetPosition(model.TransformPoint(ideal.InverseTransformPoint(like->Target->position())));
    arm.SetEnabled(true);
}

// Callers run ReplaceOnRagdoll first and push afterwards. Without hips, or without a rigidbody on
// them, the push is skipped.
void PushHips(const HumanoidStatusNPC& status, const Vector3& force) {
    const Ref<Transform> hips = status.GetRagdollHips();
    if (const Ref<engine::physics::Rigidbody> body = hips ? hips->GetComponent<engine::physics::Rigidbody>() : nullptr)
        body->AddForce(force);
}

}  // namespace

// Fields missing from this list keep their header defaults, so a copy of a seated driver starts
// with no model, no vehicle and driverOnVehicle false.
DummyDriver::DummyDriver(const DummyDriver& other)
    : Behaviour(other),
      DriverModel(other.DriverModel),
      DriverNPC(other.DriverNPC),
      DriverVehStatusPrefab(other.DriverVehStatusPrefab),
      forceGetOutAnimationLength(other.forceGetOutAnimationLength),
      getOutAnimationLength(other.getOutAnimationLength) {}

// The model and its seat status are taken before anything changes: at either pool's limit (the pool says
// so once) the driver is not seated at all, rather than seated without a body or one that cannot be hit.
bool DummyDriver::InitDriver(const Ref<DrivableVehicle>& drivableVehicle) {
    if (!DriverModel || !drivableVehicle)
        return false;
    PoolManager& pool = PoolManager::Instance();
    const Transform& vehicleAt = drivableVehicle->transform();
    const Ref<GameObject> model = pool.TryGetFromPool(DriverModel, vehicleAt.position(), vehicleAt.rotation());
    if (!model)
        return false;
    // A seat status still held is kept rather than taken twice, and a driver with no status prefab
    // is seated without one.
    const bool needsSeat = !driverStatusGO && DriverVehStatusPrefab;
    const Ref<GameObject> seat = needsSeat ? pool.TryGetFromPool(DriverVehStatusPrefab) : Ref<GameObject>();
    if (needsSeat && !seat) {
        // The model was already out of its pool, so it goes back to keep the refusal free of side
        // effects.
        pool.ReturnToPool(model);
        return false;
    }
    // Nothing from here on can refuse the driver, so the fields may now change.
    driverOnVehicle = true;
    initedDriverModel = model;
    initedDriverModel->transform().SetParent(engine::MakeRef(transform()));
    localDrivableVehicle = drivableVehicle;
    const Ref<VehicleSpecific> specific = drivableVehicle->VehicleSpecificPrefab;
    if (seat) {
        driverStatusGO = seat;
        Transform& at = driverStatusGO->transform();
        // The status hangs on the model's hips, so it follows the body when the pose changes. The
        // offsets below are local to that bone.
        at.SetParent(ModelHips(*initedDriverModel));
        at.SetLocalPosition(specific ? specific->DriverStatusPosition : Vector3::zero());
        at.SetLocalEulerAngles(specific ? specific->DriverStatusRotation : Vector3::zero());
        const Ref<DummyDriver> self(this);
        // Whoever returns the seat status, the field is emptied first, so this driver does not go
        // on holding an object that another one may take from the pool.
        pool.AddBeforeReturnEvent(driverStatusGO,
                                  PoolEventProcessor::PoolEvent::Lambda(self, [self](const Ref<GameObject>&) {
                                      self->driverStatusGO = nullptr;
                                  }));
    }
    DriverStatus = driverStatusGO ? driverStatusGO->GetComponent<Enemy::DriverStatus>() : nullptr;
    if (DriverStatus)
        DriverStatus->Init(engine::MakeRef(gameObject()), drivableVehicle->DriverIsVulnerable());
    drivableVehicle->SetDummyDriver(Ref<DummyDriver>(this));
    const Ref<DummyDriver> self(this);
    // Covers a driver that is pooled without DeInitDriver, or after DeInitDriver stopped early for
    // want of a model: the seat status still goes back with it.
    pool.AddBeforeReturnEvent(engine::MakeRef(gameObject()),
                              PoolEventProcessor::PoolEvent::Lambda(self, [self](const Ref<GameObject>&) {
                                  // A copy: the seat's own callback clears the field while it goes.
                                  if (const Ref<GameObject> seat = self->driverStatusGO)
                                      PoolManager::Instance().ReturnToPool(seat);
                              }));
    // Reset before ReachLikeIdeal, which switches the arms off for a dead driver. A reused driver
    // may still carry the flag from its last seat.
    DriverDead = false;
    driverIdeal = specific ? specific->Skeleton : nullptr;
    // The pose is copied before the arms are set, because ReachLike places their targets through
    // the model's transform, and this copy moves that transform too.
    CopyTransformRecurse(driverIdeal, engine::MakeRef(initedDriverModel->transform()));
    ReachLikeIdeal();
    return true;
}

// The seat's pose is only a guide that never runs, so its arms' solvers never bend it: the model's own arms
// solve the same reach in the seat.
void DummyDriver::ReachLikeIdeal() const {
    for (const auto& arm : initedDriverModel->GetComponentsInChildren<GlobalComponent::RealFixedJoint>(true)) {
        // No pose to imitate, or a dead driver, switches off every solver found on the model,
        // which leaves the arms to the copied pose.
        if (driverIdeal && !DriverDead)
            ReachLike(*arm, initedDriverModel->transform(), *driverIdeal);
        else
            arm->SetEnabled(false);
    }
}

// The two roots are paired without comparing names; only their descendants are matched by name. A
// null on either side ends that branch, so a vehicle without a skeleton leaves the model's pose as
// it was.
void DummyDriver::CopyTransformRecurse(const Ref<Transform>& idealModelTransform, const Ref<Transform>& newModel) {
    if (!idealModelTransform || !newModel)
        return;
    newModel->SetLocalPosition(idealModelTransform->localPosition());
    newModel->SetLocalRotation(idealModelTransform->localRotation());
    newModel->SetLocalScale(idealModelTransform->localScale());
    for (int i = 0; i < newModel->childCount(); ++i) {
        Transform& child = newModel->GetChild(i);
        // The first ideal child with the same name wins, and ideal children that the model lacks
        // are passed over. Child order may differ between the trees: a model with (hips, head)
        // matches a pose with (head, hips).
        for (int j = 0; j < idealModelTransform->childCount(); ++j) {
            Transform& ideal = idealModelTransform->GetChild(j);
            if (ideal.name() == child.name()) {
                CopyTransformRecurse(engine::MakeRef(ideal), engine::MakeRef(child));
                break;
            }
        }
    }
}

// Listeners go with the driver: a driver pooled without getting out must not call them on its next use.
void DummyDriver::DeInitDriver() {
    DummyExitEvent.Clear();
    driverOnVehicle = false;
    // At the end of a get-out the routine has already returned the model, so the work stops here
    // and the before-return callback of this object releases the seat status.
    if (!initedDriverModel)
        return;
    PoolManager& pool = PoolManager::Instance();
    const Ref<GameObject> model = initedDriverModel;
    // The fields are emptied before the pool is called, so that anything run by the return already
    // sees HaveDriver as false.
    initedStatusNpc = nullptr;
    driverIdeal = nullptr;
    initedDriverModel = nullptr;
    pool.ReturnToPool(model);
    // A copy: the seat's own callback clears the field while it goes.
    if (const Ref<GameObject> seat = driverStatusGO)
        pool.ReturnToPool(seat);
}

// Reached from the death in the seat as well as from both exits, so it has to accept a vehicle
// that has no traffic driver under it.
void DummyDriver::DeInitTrafficDriver() const {
    if (!localDrivableVehicle)
        return;
    if (const Ref<Traffic::TrafficDriver> traffic =
            localDrivableVehicle->gameObject().GetComponentInChildren<Traffic::TrafficDriver>(true))
        PoolManager::Instance().ReturnToPool(traffic);
}

void DummyDriver::StopVehicle() const {
    if (localDrivableVehicle)
        localDrivableVehicle->StopVehicle();
}

void DummyDriver::DriverDie() {
    // Set first: ReachLikeIdeal reads it to switch the arm solvers off, and only then is the dead
    // pose copied. Solvers left on would keep bending the arms towards the wheel.
    DriverDead = true;
    // The body lets go of the wheel.
    if (initedDriverModel)
        ReachLikeIdeal();
    if (initedDriverModel && localDrivableVehicle && localDrivableVehicle->VehicleSpecificPrefab)
        CopyTransformRecurse(localDrivableVehicle->VehicleSpecificPrefab->SkeletonDead,
                             engine::MakeRef(initedDriverModel->transform()));
    DeInitTrafficDriver();
    // A police car's autopilot lets the body out at once.
    if (localDrivableVehicle) {
        if (const Ref<Autopilot> autopilot = localDrivableVehicle->gameObject().GetComponentInChildren<Autopilot>(true))
            autopilot->DropPassangers();
    }
    // The driver still occupies the seat after this: the model stays and driverOnVehicle is
    // untouched, so a later InitOutOfVehicle or DropRagdoll can take the body out.
    StopVehicle();
}

// Null means no NPC prefab, a full pool or an object without a BaseNPC. Callers go on with the
// rest of the exit in each case.
Ref<BaseNPC> DummyDriver::TakeNpc(const Vector3& position, const engine::Quaternion& rotation) const {
    if (!DriverNPC)
        return nullptr;
    // At the pool's limit the driver leaves without a body to walk or fall: the seat empties all the same.
    const Ref<GameObject> taken = PoolManager::Instance().TryGetFromPool(DriverNPC, position, rotation);
    return taken ? taken->GetComponent<BaseNPC>() : nullptr;
}

void DummyDriver::CountPedestrian(const Ref<BaseNPC>& npc, bool countIt) const {
    // A dead driver passes countIt as false and takes no slot. The callback is registered all the
    // same, because the water sensor needs its reset before the NPC is used again.
    const Ref<Traffic::TrafficManager> traffic = countIt ? Traffic::TrafficManager::TryInstance() : nullptr;
    if (traffic)
        traffic->TakePedestrianSlot();
    // Remembered in the callback so that a slot is freed only if one was taken, even when a
    // traffic manager appears in the meantime.
    const bool taken = static_cast<bool>(traffic);
    PoolManager::Instance().AddBeforeReturnEvent(
        npc, PoolEventProcessor::PoolEvent::Lambda(npc, [npc, taken](const Ref<GameObject>&) {
            if (npc->WaterSensor)
                npc->WaterSensor->Reset();
            if (!taken)
                return;
            if (const Ref<Traffic::TrafficManager> manager = Traffic::TrafficManager::TryInstance())
                manager->FreePedestrianSlot();
        }));
}

// Only the current value is carried over, so a driver wounded in the seat is just as wounded
// outside it.
void DummyDriver::CopySeatHealth(HumanoidStatusNPC& status) const {
    if (driverStatusGO && DriverStatus)
        status.Health.Current = DriverStatus->Health.Current;
}

// Point 2 for a driver pulled out, 4 for a body, 0 otherwise; a vehicle without that point (a motorbike
// has only 0 and 1) lets the driver out at its first point, or where it stands.
Ref<Transform> DummyDriver::ExitPoint(bool force) const {
    const auto& points = localDrivableVehicle->VehiclePoints.EnterFromPositions;
    // A forced exit wins over death here. With two points, a forced exit asks for index 2, fails
    // the size test and uses point 0; with five points, an unforced body gets index 4.
    const size_t index = force ? 2 : DriverDead ? 4 : 0;
    if (index < points.size() && points[index])
        return points[index];
    if (!points.empty() && points.front())
        return points.front();
    return engine::MakeRef(localDrivableVehicle->transform());
}

float DummyDriver::GetOutWait(bool force) const {
    if (DriverDead)
        return CorpseFallAnimationLength;
    if (force) {
        const Ref<VehicleSpecific> specific = localDrivableVehicle->VehicleSpecificPrefab;
        return specific ? specific->forceGetOutAnimationLength : forceGetOutAnimationLength;
    }
    return getOutAnimationLength;
}

void DummyDriver::InitOutOfVehicle(bool force, const Ref<HitEntity>& disturber, bool isReplaceOnRagdoll) {
    // The routine's first step clears driverOnVehicle, so a further request, or a DropRagdoll
    // during the climb, is turned away here or by the same test there.
    if (!initedDriverModel || !driverOnVehicle || !localDrivableVehicle)
        return;
    StartRoutine(InitOutOfVehicleEnumerator(force, disturber, isReplaceOnRagdoll));
}

// The disturber is taken by value because the routine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine DummyDriver::InitOutOfVehicleEnumerator(bool force, Ref<HitEntity> disturber, bool isReplaceOnRagdoll) {
    driverOnVehicle = false;
    const Ref<DrivableVehicle> vehicle = localDrivableVehicle;
    // The vehicle loses its faction only when nobody has taken the wheel; a new CurrentDriver
    // keeps the status as it is.
    if (!vehicle->CurrentDriver)
        if (const Ref<VehicleStatus> status = vehicle->GetVehicleStatus())
            status->Faction = ::Faction::NoneFaction;
    const Transform& seat = initedDriverModel->transform();
    const Ref<BaseNPC> npc = TakeNpc(seat.position(), seat.rotation());
    // Read once, so that the pedestrian count, the animation and LetOut agree even if DriverDead
    // changes during the waits.
    const bool dead = DriverDead;
    Ref<SmartHumanoidController> smart;
    if (npc) {
        if (npc->WaterSensor)
            npc->WaterSensor->Reset();
        CountPedestrian(npc, !dead);
        Ref<Enemy::BaseControllerNPC> controller;
        npc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
        smart = controller.As<SmartHumanoidController>();
        if (smart)
            smart->InitBackToDummyLogic();
        initedStatusNpc = npc->StatusNpc.As<HumanoidStatusNPC>();
        // Sharing this driver's parent makes the NPC move along with the vehicle while it climbs
        // out. LetOut detaches it.
        npc->transform().SetParent(transform().parent());
        SetCarried(*npc, true);
        if (initedStatusNpc)
            CopySeatHealth(*initedStatusNpc);
        if (smart && smart->AnimationController)
            smart->AnimationController->StartInCar(vehicle->GetVehicleType(), force, dead);
    }
    // The seated model and the NPC both exist until the end of this frame; the swap follows below.
    co_await engine::WaitForEndOfFrame();

    if (npc) {
        if (smart && smart->WeaponController)
            smart->WeaponController->HideWeapon();
        // The controller stays inactive for the whole animation, so that it does not steer a
        // carried NPC. LetOut switches it on again, along with the weapon.
        if (const Ref<Enemy::BaseControllerNPC>& controller = npc->CurrentController())
            controller->gameObject().SetActive(false);
        const Ref<Transform> exit = ExitPoint(force);
        npc->transform().SetPositionAndRotation(exit->position(), exit->rotation());
    }
    if (const Ref<GameObject> model = initedDriverModel) {
        // Emptied here, so HaveDriver reports a free seat while the NPC is still climbing out.
        initedDriverModel = nullptr;
        PoolManager::Instance().ReturnToPool(model);
    }
    co_await engine::WaitForSeconds(GetOutWait(force));

    // Without an NPC the wait has still passed, and the event and the clean-up below still run, so
    // listeners are told and the seat is freed either way.
    if (npc)
        LetOut(npc, smart, dead, force, disturber, isReplaceOnRagdoll);
    // Listeners are called before the clean-up, while the vehicle is still linked, and are then
    // dropped so that they cannot fire for the next use of this driver.
    if (!DummyExitEvent.empty())
        DummyExitEvent.Invoke();
    DummyExitEvent.Clear();
    StopVehicle();
    DeInitTrafficDriver();
    DeInitDriver();
    // Last, since the object may be handed out again once it is back in its pool.
    PoolManager::Instance().ReturnToPool(engine::MakeRef(gameObject()));
}

void DummyDriver::LetOut(const Ref<BaseNPC>& npc, const Ref<SmartHumanoidController>& smart, bool dead, bool force,
                         const Ref<HitEntity>& disturber, bool isReplaceOnRagdoll) {
    if (smart && smart->WeaponController)
        smart->WeaponController->ShowWeapon();
    if (const Ref<Enemy::BaseControllerNPC>& controller = npc->CurrentController())
        controller->gameObject().SetActive(true);
    // Collisions and physics come back before the ragdoll or the walk begins, and the NPC then
    // leaves the vehicle's hierarchy.
    SetCarried(*npc, false);
    npc->transform().SetParent(nullptr);
    const Ref<HumanoidStatusNPC> status = initedStatusNpc;
    if (dead) {
        // The body lies as a ragdoll that stays down; the NPC it came from is not needed any more.
        if (status)
            status->ReplaceOnRagdoll(false);
        PoolManager::Instance().ReturnToPool(npc);
        return;
    }
    // The controller type the NPC is to take when it is calm: a former driver goes on as a
    // pedestrian.
    npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
    if (smart)
        smart->InitBackToDummyLogic();
    if (isReplaceOnRagdoll && status) {
        status->ReplaceOnRagdoll(true);
        // Pushes against this driver's forward direction: facing (0, 0, 1) gives a force of (0, 0,
        // -20000).
        PushHips(*status, -transform().forward() * DropForce);
    } else {
        // Only the heading is kept, so an NPC leaving a tilted vehicle stands upright: angles of
        // (12, 90, 5) become (0, 90, 0).
        npc->transform().SetEulerAngles(Vector3(0.0f, npc->transform().eulerAngles().y, 0.0f));
    }
    // A driver that leaves by itself has nobody to be alarmed at or to fight.
    if (!disturber)
        return;
    if (npc->StatusNpc)
        npc->StatusNpc->OnStatusAlarm(disturber);
    if (smart)
        smart->AddPersonalTarget(disturber);
    // Counts as a crime only when the player pulled the driver out; a player who disturbs a driver
    // without force is a target but commits none.
    if (disturber->Faction == ::Faction::Player && force)
        FactionsManager::Instance().CommitedACrime();
}

void DummyDriver::DropRagdoll(const Ref<HitEntity>& disturber, const Vector3& direction, bool canWakeUp, bool isOnWater,
                              float waterHight) {
    if (!initedDriverModel || !driverOnVehicle || !localDrivableVehicle)
        return;
    // This refers to the seated model, which DeInitDriver gives back, so it may only be used
    // before the clean-up at the end.
    const Transform& seat = initedDriverModel->transform();
    const Ref<BaseNPC> npc = TakeNpc(seat.position(), seat.rotation());
    const Ref<HumanoidStatusNPC> status = npc ? npc->StatusNpc.As<HumanoidStatusNPC>() : nullptr;
    if (npc && status) {
        CopySeatHealth(*status);
        const Ref<VehicleSpecific> specific = localDrivableVehicle->VehicleSpecificPrefab;
        if (npc->RootModel) {
            // The NPC takes the seated pose before it turns into a ragdoll, so that the body does
            // not start from its standing pose.
            CopyTransformRecurse(specific ? specific->Skeleton : nullptr, engine::MakeRef(npc->RootModel->transform()));
            npc->transform().SetPositionAndRotation(seat.position(), seat.rotation());
            // The copy also gave the root model the skeleton's own local position, which would
            // shift the body away from the NPC placed at the seat.
            npc->RootModel->transform().SetLocalPosition(Vector3::zero());
        }
        npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
        // A driver that died in the seat is not counted, whatever canWakeUp says.
        CountPedestrian(npc, !DriverDead);
        if (disturber)
            AlarmDropped(*npc, *status, disturber, canWakeUp);
        status->IsInWater = isOnWater;
        // The stored height lies 1.6 below the one passed in: 5.0 becomes 3.4.
        status->LastWaterHeight = waterHight - 1.6f;
        // The health, pose and water values have to be in place before this call, and the push
        // after it needs the ragdoll's hips.
        status->ReplaceOnRagdoll(canWakeUp);
        // The direction is not normalised, so its length scales the push: a length of 1 gives
        // 20000 and a length of 0.5 gives 10000.
        PushHips(*status, direction * DropForce);
        // A body that stays down needs its NPC no more.
        if (!canWakeUp)
            PoolManager::Instance().ReturnToPool(npc);
    }
    // The same closing order as in the get-out routine, but run at once and without raising
    // DummyExitEvent; DeInitDriver drops the listeners.
    StopVehicle();
    DeInitTrafficDriver();
    DeInitDriver();
    PoolManager::Instance().ReturnToPool(engine::MakeRef(gameObject()));
}

void DummyDriver::AlarmDropped(BaseNPC& npc, HumanoidStatusNPC& status, const Ref<HitEntity>& disturber,
                               bool canWakeUp) const {
    Ref<Enemy::BaseControllerNPC> controller;
    // The smart controller has to be in place first, because it is the one that receives the
    // disturber as its target below.
    npc.ChangeController(BaseNPC::NPCControllerType::Smart, controller);
    status.OnStatusAlarm(disturber);
    if (const Ref<SmartHumanoidController> smart = controller.As<SmartHumanoidController>()) {
        smart->AddPersonalTarget(disturber);
        smart->InitBackToDummyLogic();
    }
    if (disturber->Faction != ::Faction::Player)
        return;
    // A driver who can get up again is reported as attacked, through the seat status that
    // DropRagdoll still holds at this point; one who stays down is reported as a crime.
    if (canWakeUp)
        FactionsManager::Instance().PlayerAttackHuman(DriverStatus);
    else
        FactionsManager::Instance().CommitedACrime();
}

}  // namespace Game::Vehicle
