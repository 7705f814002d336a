#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/pool/IInitable.h"
#include "game/core/scheduling/SlowUpdateProc.h"
#include "game/vehicles/VehicleType.h"

class HitEntity;

namespace Game::Character {
class WaterSensor;
}

namespace Game::Character::CharacterController {
class Player;
}

namespace Game::Vehicle {

class DummyDriver;
class VehicleController;
class VehicleSource;
class VehicleSpecific;
class VehicleSound;
class VehicleStatus;

enum class VehicleDoor : int32_t {
    LeftDoor = 0,
    RightDoor = 1,
};

// The vehicle in the world: its body, what is particular to its model, and who sits at the wheel. It holds
// no driving logic: whenever the player takes the wheel it takes a driving controller from the pool and
// hands it back when the player leaves. Pooled; it returns itself to the pool when it stands outside the
// active sectors without a traffic driver.
class DrivableVehicle : public engine::Behaviour, public GlobalComponent::IInitable {
    ENGINE_COMPONENT(DrivableVehicle)

public:
    // Metres per second: a faster vehicle cannot be entered.
    static constexpr float MaxSpeedToEnter = 20.0f;
    // A twelfth, for the inertia of a solid box.
    static constexpr float MagicConstant = 0.083f;
    static constexpr float BrakeTorqueOnStart = 10.0f;
    // Metres per second of impact from which a hit plays the strong sound.
    static constexpr float relativeSpeedForStrongHit = 30.0f;
    // Metres per second of impact above which characters and other vehicles sound.
    static constexpr float SoundingImpactSpeed = 7.0f;
    // Metres per second of impact above which light props sound.
    static constexpr float LightPropImpactSpeed = 2.0f;
    // Kilograms: lighter props play the soft hit, once per cool-down.
    static constexpr float LightPropMass = 5.0f;
    // Seconds.
    static constexpr float PoolReturnCheckTime = 10.0f;
    static constexpr float WaterCheckTime = 0.5f;

    struct VehiclePointsContainer {
        engine::Ref<engine::Transform> CenterOfMass;
        engine::Ref<engine::Transform> TrafficDriverPosition;
        // 0 the player's entry (and an NPC driver's exit) at the driver's door; 1 a motorbike's other side;
        // 2 where a driver pulled out is put; 3 where the player stands to pull one out; 4 a dead driver.
        std::vector<engine::Ref<engine::Transform>> EnterFromPositions;
        // Where the player lands after jumping out of a moving vehicle.
        engine::Ref<engine::Transform> JumpOutPosition;
    };

    DrivableVehicle() = default;
    // Designer values; the caches, throttles and links belong to each instance.
    DrivableVehicle(const DrivableVehicle& other);

    // Catalogue item that scanning the vehicle grants.
    int32_t TransformerChangerItemID = 0;
    // Carries a parked vehicle; shown while nobody drives.
    engine::Ref<engine::GameObject> VehicleSubstrateColider;
    // Holds the wheel colliders; shown while someone drives.
    engine::Ref<engine::GameObject> Wheels;
    engine::Ref<engine::GameObject> VehicleControllerPrefab;
    engine::Ref<VehicleSpecific> VehicleSpecificPrefab;
    engine::Ref<VehicleSound> SoundsPrefab;
    // Shown while neither the player drives nor a door is open.
    engine::Ref<engine::GameObject> SimpleModel;
    std::vector<engine::Ref<engine::render::Renderer>> BodyRenderers;
    std::vector<std::shared_ptr<engine::render::Material>> BodyMaterials;
    // The body colour is applied only when set.
    bool Tuning = false;
    bool OnGround = false;
    float Acceleration = 1.0f;
    // Km/h.
    float MaxSpeed = 100.0f;
    // Damage per m/s of impact speed.
    float DamagePerSpeed = 10.0f;
    // Metres per second: the least impact speed that deals damage.
    float SpeedForImpact = 7.0f;
    // The vehicle damages itself on static objects and terrain.
    bool DamagingFromCollision = true;
    VehiclePointsContainer VehiclePoints;
    engine::Ref<Character::WaterSensor> WaterSensor;
    // Metres above the origin, along the vehicle's up axis, that the water surface may stand.
    float MaxAcceptableWaterHigh = 0.8f;
    float ToSitPositionLerpTic = 0.15f;
    // The driver-seat status of whoever drives; none when nobody does.
    engine::Ref<HitEntity> CurrentDriver;
    bool AnimateGetInOut = false;
    bool DeepInWater = false;
    // Metres: free space needed beside the vehicle to step out there, and the fallback above it.
    float ExitRightMinDistance = 1.5f;
    float ExitLeftMinDistance = 1.5f;
    float ExitUpMinDistance = 3.0f;
    // The pooled controller while the player drives.
    engine::Ref<VehicleController> controller;
    // The NPC seated at the wheel; none without one.
    engine::Ref<Game::Vehicle::DummyDriver> DummyDriver;

    void Init() override;
    void DeInit() override;
    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    // The player's rope pulls the vehicle: each kind lets go of what holds it (a car its brakes, a
    // motorbike its rider) before the pull.
    virtual void OnRopeDrag() {}
    virtual bool HasExitAnimation() const { return true; }
    virtual bool HasEnterAnimation() const { return true; }
    virtual bool IsControlsPlayerAnimations() const { return false; }
    virtual void ApplyStabilization(float /*force*/) {}
    virtual void OnDriverStatusDamageEvent(float /*damage*/, const engine::Ref<HitEntity>& /*owner*/) {}
    virtual void CheckLocationOnGround() { OnGround = true; }
    // The NPC driver takes the seat: its seat status becomes the vehicle's driver until it leaves.
    virtual void SetDummyDriver(const engine::Ref<Game::Vehicle::DummyDriver>& driver);
    virtual bool IsAbleToEnter();
    // True when the point lies on the body's right-axis side.
    virtual bool PointOnTheLeft(const engine::Vector3& pointPosition);
    virtual void ConstraintsSetup(bool /*isin*/) {}
    // Takes a controller and seats the driver; refused whole, with no controller, when the controller's or
    // the model part's pool has all its instances out.
    virtual void Drive(const engine::Ref<Character::CharacterController::Player>& driver);
    // Takes the controller with the model's part now, for a drive that comes later and must not be refused
    // then (the transformation into this car): false, with nothing taken, at a full pool. The next Drive
    // uses it; the vehicle's own pool return gives it back when no drive came.
    bool ReserveController();
    void ReleaseReservedController();
    bool HasReservedController() const;
    virtual void SteerStabilization(float /*steer*/) {}
    virtual void GetOut();
    virtual bool AddObstacle();
    virtual void RemoveObstacle();
    virtual void StopVehicle();
    // A contact began, on the vehicle's own colliders or rerouted from others.
    virtual void OnContact(const engine::physics::Collision& collision);
    virtual void OnContactSpecific(const engine::physics::Collision& /*collision*/) {}
    virtual void OpenVehicleDoor(VehicleDoor /*door*/, bool /*isGettingIn*/) {}
    // Where a driver steps out: true when the driver's side is blocked, with the offset to the other side
    // or above the vehicle; false with the offset to the driver's side.
    virtual bool IsDoorBlockedOffset(int32_t blockedLayerMask, const engine::Ref<engine::Transform>& driver,
                                     engine::Vector3& offset, bool horizontalCheckOnly);

    engine::Ref<engine::physics::Rigidbody> MainRigidbody();
    // Looked up among the vehicle's children on first use.
    engine::Ref<VehicleStatus> GetVehicleStatus();
    engine::Ref<VehicleSource> GetVehicleSource() const { return vehicleSource; }
    bool DriverIsVulnerable();
    bool IsTransformer() const { return isTransformer; }
    // Signed km/h along the body's forward axis.
    float Speed();
    // The water surface last seen while in water; -1000 out of water.
    float WaterDepth() const { return waterDepth; }
    std::shared_ptr<engine::render::Material> GetBodyMaterial();
    void ChangeSubstrate(bool isSubstrate);
    void ChangeBodyColor(const std::vector<engine::Ref<engine::render::Renderer>>& renderers);
    void ApplyCenterOfMass(const engine::Ref<engine::Transform>& newCenterOfMass);
    void CalculateInertiaTensor();
    void ResetDriver();
    // An NPC driver deep in water is thrown out as a ragdoll that does not get up.
    void DrowningDummyDriver();
    void VerySlowUpdate();
    // The impact sound and sparks of a contact.
    void Effects(const engine::physics::Collision& collision);
    // The controller that is still de-initialising after a get-out; none once it is back in its pool.
    engine::Ref<VehicleController> OldController() const { return oldController; }

    static int32_t chatacterLayerNumber() { return s_layers.character; }
    static int32_t smallDynamicLayerNumber() { return s_layers.smallDynamic; }
    static int32_t terrainLayerNumber() { return s_layers.terrain; }
    static int32_t complexStaticObjectLayerNumber() { return s_layers.complexStatic; }
    static int32_t staticObjectLayerNumber() { return s_layers.simpleStatic; }
    static int32_t bigDynamicLayerNumber() { return s_layers.bigDynamic; }
    static int32_t defaultLayerNumber() { return s_layers.defaultLayer; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& collision) override;

protected:
    // For the transformation, which makes a vehicle a transformer's car.
    bool isTransformer = false;

private:
    struct Layers {
        int32_t character = 0;
        int32_t smallDynamic = 0;
        int32_t terrain = 0;
        int32_t complexStatic = 0;
        int32_t simpleStatic = 0;
        int32_t bigDynamic = 0;
        int32_t defaultLayer = 0;
    };
    static void ResolveLayers();
    static void ResetStatics();
    static Layers s_layers;
    static const engine::StaticResetRegistrar s_reset;

    engine::Routine CheckingIsOnWater();
    void CheckWaterDepth();
    void ApplyContactDamage(const engine::physics::Collision& collision, float impact);
    bool HasTrafficDriver() const;
    void OnControllerDeInitialised(const engine::Ref<VehicleController>& leaving);
    engine::Ref<VehicleController> TakeController() const;
    // Gives back a controller that was taken but never driven, with the model's part it took.
    static void ReturnUndriven(const engine::Ref<VehicleController>& taken);

    int32_t bodyMaterialIndex = -1;
    engine::Ref<engine::nav::NavMeshObstacle> obstacle;
    engine::Ref<engine::physics::BoxCollider> boxSource;
    std::optional<GlobalComponent::SlowUpdateProc> verySlowUpdateProc;
    float waterDepth = -1000.0f;
    // Seconds; counted down at twice the step time, so the light-prop sound waits half a second.
    float hitTimer = 1.0f;
    engine::Ref<VehicleSource> vehicleSource;
    engine::Ref<VehicleController> oldController;
    // Taken ahead by ReserveController, inactive until the drive.
    engine::Ref<VehicleController> reservedController;
    engine::Ref<VehicleStatus> vehStatus;
    engine::Ref<engine::physics::Rigidbody> mainRigidbody;
};

}  // namespace Game::Vehicle
