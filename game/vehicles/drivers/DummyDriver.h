#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

class HitEntity;

namespace Game::Enemy {
class BaseNPC;
class DriverStatus;
class HumanoidStatusNPC;
class SmartHumanoidController;
}  // namespace Game::Enemy

namespace Game::Vehicle {

class DrivableVehicle;

// The NPC seen at the wheel of a vehicle driven by an AI. In the seat it is only a posed model with a seat
// status that can be shot; it becomes a pooled walking NPC when it leaves the vehicle: it gets out on foot
// (by itself, pulled out by the player, or as a corpse) or it is thrown out as a ragdoll. A pooled object,
// parented under its vehicle while it sits there.
class DummyDriver : public engine::Behaviour {
    ENGINE_COMPONENT(DummyDriver)

public:
    using DummyEvent = engine::Event<void()>;

    // Seconds before a dead driver's body falls out.
    static constexpr float CorpseFallAnimationLength = 1.7f;
    // The push on a thrown-out driver's ragdoll hips.
    static constexpr float DropForce = 20000.0f;

    DummyDriver() = default;
    // Designer values only: the seat, the model and the listeners belong to the driver in use.
    DummyDriver(const DummyDriver& other);

    // The seated driver model.
    engine::Ref<engine::GameObject> DriverModel;
    // The walking NPC (a BaseNPC) that replaces the model outside the vehicle.
    engine::Ref<engine::GameObject> DriverNPC;
    // The driver-seat status object.
    engine::Ref<engine::GameObject> DriverVehStatusPrefab;
    // Seconds; a forced get-out waits the vehicle's own forced get-out time instead.
    float forceGetOutAnimationLength = 3.0f;
    // Seconds a normal get-out takes.
    float getOutAnimationLength = 2.8f;
    // The driver died in the seat.
    bool DriverDead = false;
    // The seat status of the current model.
    engine::Ref<Enemy::DriverStatus> DriverStatus;
    // Raised once at the end of a get-out, for a live driver and for a body alike.
    DummyEvent DummyExitEvent;

    // A driver model sits in the seat.
    bool HaveDriver() const { return static_cast<bool>(initedDriverModel); }
    // True from the seating until the driver starts to leave.
    bool DriverOnVehicle() const { return driverOnVehicle; }
    const engine::Ref<Enemy::HumanoidStatusNPC>& InitedStatusNPC() const { return initedStatusNpc; }
    const engine::Ref<DrivableVehicle>& Vehicle() const { return localDrivableVehicle; }

    // Seats the driver in the vehicle it was just parented under. False, with nothing taken or changed,
    // without a driver model or when the model's or the seat status's pool has all its instances out.
    bool InitDriver(const engine::Ref<DrivableVehicle>& drivableVehicle);
    // Gives the model and the seat status back to their pools.
    void DeInitDriver();
    // The seat status died: the body slumps in the seat and the vehicle stops.
    void DriverDie();
    // Starts the get-out: by itself, pulled out (`force`), or as a corpse when dead. Nothing unless a
    // model sits in the seat and the driver is not leaving already.
    void InitOutOfVehicle(bool force, const engine::Ref<HitEntity>& disturber, bool isReplaceOnRagdoll);
    // Throws the driver out at once as a ragdoll pushed along `direction`; the water values go to the NPC's
    // status. Nothing unless a model sits in the seat and the driver is not leaving already.
    void DropRagdoll(const engine::Ref<HitEntity>& disturber, const engine::Vector3& direction, bool canWakeUp,
                     bool isOnWater, float waterHight);

    // Gives `newModel` the local poses of the ideal tree, pair by pair of children of the same name;
    // children without a counterpart keep their pose.
    static void CopyTransformRecurse(const engine::Ref<engine::Transform>& idealModelTransform,
                                     const engine::Ref<engine::Transform>& newModel);

private:
    // Sets the model's arm solvers to reach as the seat pose's do, or stops them for a pose without any.
    void ReachLikeIdeal() const;
    engine::Routine InitOutOfVehicleEnumerator(bool force, engine::Ref<HitEntity> disturber, bool isReplaceOnRagdoll);
    // The end of the get-out: the NPC walks (or falls) free, alarmed at its disturber.
    void LetOut(const engine::Ref<Enemy::BaseNPC>& npc, const engine::Ref<Enemy::SmartHumanoidController>& smart,
                bool dead, bool force, const engine::Ref<HitEntity>& disturber, bool isReplaceOnRagdoll);
    void AlarmDropped(Enemy::BaseNPC& npc, Enemy::HumanoidStatusNPC& status, const engine::Ref<HitEntity>& disturber,
                      bool canWakeUp) const;
    engine::Ref<Enemy::BaseNPC> TakeNpc(const engine::Vector3& position, const engine::Quaternion& rotation) const;
    // One pedestrian more for a live driver that became an NPC, freed when that NPC goes back to its pool.
    void CountPedestrian(const engine::Ref<Enemy::BaseNPC>& npc, bool countIt) const;
    void CopySeatHealth(Enemy::HumanoidStatusNPC& status) const;
    void StopVehicle() const;
    void DeInitTrafficDriver() const;
    engine::Ref<engine::Transform> ExitPoint(bool force) const;
    float GetOutWait(bool force) const;

    engine::Ref<engine::Transform> driverIdeal;
    engine::Ref<engine::GameObject> initedDriverModel;
    engine::Ref<engine::GameObject> driverStatusGO;
    engine::Ref<DrivableVehicle> localDrivableVehicle;
    engine::Ref<Enemy::HumanoidStatusNPC> initedStatusNpc;
    bool driverOnVehicle = false;
};

}  // namespace Game::Vehicle
