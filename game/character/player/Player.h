#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/animation/DontGoThroughThings.h"
#include "game/character/attack/AttackState.h"
#include "game/character/body/Human.h"
#include "game/core/input/InputFilter.h"
#include "game/progression/stats/StatsManager.h"

namespace Game::Enemy {
class DriverStatus;
}
namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {
class CharacterSensor;
class PlayerInteractionsManager;
namespace Input {
class InputManager;
}
namespace Modes {
class CameraMode;
}
}  // namespace Game::Character

namespace Game::Character::CharacterController {

// The player's body. Every physics step it reads the input hub and turns it into a movement request for
// its animation controller and attack requests for its weapon controller; around that it keeps stamina,
// the switch between walking and free flight, the camera preset of each way of moving, the height limit,
// swimming and drowning, and the flight sound. Each form of the player carries one; one is active.
class Player : public Human {
    ENGINE_COMPONENT(Player)

public:
    // Metres per second.
    static constexpr float FallVelocityTreshhold = 10.0f;
    static constexpr float MoveToCarTimeout = 10.0f;
    // Km/h, against the vehicle's signed speed.
    static constexpr float BlocketMoveToCarSpeed = 7.0f;
    static constexpr float StaminaRefillDelayTimeout = 1.5f;
    static constexpr float RangeToStop = 15.0f;
    // Square metres.
    static constexpr float DistanceForDoor = 0.5f;
    // Seconds between two toggles of the default way of moving.
    static constexpr float MoveStateSwitchDelay = 0.3f;

    enum class MoveState : int32_t {
        Default = 0,
        Aim = 1,
        Crouch = 2,
        Sprint = 3,
        Fly = 4,
        FlySprint = 5,
        FlyAim = 6,
    };

    // The controls read this step.
    struct Inputs {
        bool crouch = false;
        engine::Vector2 moveInput;
        bool sprint = false;
        bool reset = false;
        bool jump = false;
        bool shootRope = false;
        bool fly = false;
    };

    using PlayerEnableDisableDelegate = void();
    using PlayerGetInOutVehicle = void(bool isIn);

    Player() = default;
    // Designer values; the step state, the caches and the subscriptions belong to each body.
    Player(const Player& other);

    Stats::StatsManager stats;
    // Plays the low-stamina warning.
    engine::Ref<engine::audio::AudioSource> StaminaAduioSource;
    // Walking is the default and the walk input runs.
    bool WalkByDefault = false;
    bool MoveToCar = false;
    engine::Ref<engine::Transform> CarToMove;
    // Only for the walk to a car; disabled otherwise.
    engine::Ref<engine::nav::NavMeshAgent> agent;
    engine::Ref<engine::physics::Collider> collider;
    engine::Ref<engine::physics::Rigidbody> rigidbody;
    engine::Ref<Character::CharacterSensor> CharacterSensor;
    // The body's anti-tunnelling guard, told of every teleport.
    engine::Ref<DontGoThroughThings> dontGoThroughThings;
    int BlockedLayerMask = 0;
    // Per second.
    float StaminaPerSprint = 0.4f;
    float StaminaPerFlySprint = 0.4f;
    float StaminaPerSwim = 0.4f;
    // Per jump.
    float StaminaPerJump = 5.0f;
    // Seconds left before stamina regenerates again.
    float StaminaRefillDelay = 1.5f;
    // Read from the default body only.
    std::vector<std::shared_ptr<engine::audio::AudioClip>> FlySounds;
    engine::Event<PlayerEnableDisableDelegate> PlayerDisableEvent;
    engine::Event<PlayerEnableDisableDelegate> PlayerEnableEvent;
    engine::Event<PlayerGetInOutVehicle> PlayerGetInOutVehicleEvent;
    // The superhero landing's explosion, taken from the pool.
    bool UseSuperLandingExplosion = false;
    engine::Ref<engine::GameObject> LandingExplosionPrefab;
    engine::Vector3 LandingExplosionOffset{0.0f, 0.03f, 0.0f};
    // The superhero landing triggers at this length of the landing velocity scaled by TriggerSpeedMults.
    float TriggerSpeed = 5.0f;
    engine::Vector3 TriggerSpeedMults{0.0f, 1.0f, 0.0f};
    // The template of the seat status that stands in for the body while it drives.
    engine::Ref<engine::GameObject> DriverStatusPrefab;
    engine::Ref<Enemy::DriverStatus> InitiatedDriverStatus;
    // Its object while it is out of the pool.
    engine::Ref<engine::GameObject> initiatedDriverStatusGO;

    MoveState State() const { return state; }
    MoveState DefMoveState() const { return defMoveState; }
    const Inputs& CurrentInputs() const { return inputs; }
    const engine::Vector3& Move() const { return move; }
    bool IsFlying() const { return defMoveState == MoveState::Fly; }
    bool ToHighToFly() const;
    bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
    const engine::Ref<Weapons::WeaponController>& WeaponController();
    const engine::Ref<AnimationController>& GetAnimationController() const { return animationController; }
    // The camera's forward, mirrored to the front half-space of the body; the body's forward without one.
    engine::Vector3 LookVector() const;
    float LowerHpThreshold() const { return lowerHpThreshold; }
    // What the last physics step handed to the animation controller.
    const AnimationController::Input& LastMoveRequest() const { return lastMoveRequest; }

    // Called each time the body becomes current.
    void Initialization(bool setUpHealth) override;
    void UpdateStats();
    // The landing callback of the animation controller; the superhero landing replaces it.
    void UpdateOnFallImpact();
    void ChangeStaminaForJump();
    bool CheckSwiming();
    bool CheckDrowning();
    void Swim() override;
    void Footsteps(float forwardAmount, float strafeAmount) override;
    void DropPickup() override {}
    bool CheckIsPlayerWeapon(const engine::Ref<Weapons::Weapon>& weapon);
    void ShowWeapon();
    void ResetMoveState() { defMoveState = MoveState::Default; }
    // Keeps only the yaw.
    void ResetRotation();
    void LostCurrentWeapon() const;
    void BakeRootModelOnPose(const engine::Ref<engine::Transform>& newPose);

    // Damage (PlayerDamage.cpp): the heal offer before a near-fatal hit, healing, landings and contacts.
    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector, float defenceReduction) override;
    void AddHealth(float amount);
    void OnFallImpact(const engine::Vector3& velocity);
    void OnFallImpactSuperhero(const engine::Vector3& velocity);
    void LandingExplosion();
    void OnCollisionEnter(const engine::physics::Collision& col) override;
    void OnCollisionSpecific(const engine::physics::Collision& col) override;
    void VelocityCheck() override;
    bool HelpOfferPending() const { return helpOfferPending; }
    float TimeBeforNextHelpOffer() const { return timeBeforNextHelpOffer; }

    // Death (PlayerDeath.cpp): the player's own, which ends the game through the death manager.
    void OnDie() override;
    void OnDieAction(bool notDie);
    void OnDieSpecific() override;
    // The reset input's way back: alive, whole, on its feet and followed by the camera again. It puts a
    // living body back on its feet with full health and stamina as well.
    void Resurrect() override;
    using Human::ReplaceOnRagdoll;
    // Every swap for a ragdoll ends the sprint's shake and, unless the body keeps flying, the flight.
    void ReplaceOnRagdoll(bool canWakeUp, engine::Ref<engine::GameObject>& initRagdoll, bool isDrowning) override;
    // Vehicles. `isInOut` true gets in.
    void GetInOutVehicle(bool isInOut, bool force, const engine::Ref<Vehicle::DrivableVehicle>& vehicle, bool crash);
    void EnterToVehicleInstantly(const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    void ForcedOutOfTheVehicle(const engine::Vector3& offset, const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    // Leaving a moving vehicle: the jump plays, the body lands after `animationTimeLength` s.
    void JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                            bool lookOnVehicleFirst, bool jumpInAir, bool revertYRotateOnFinish,
                            const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    bool IsJumpingOut() const { return jumpingOut; }
    engine::Ref<Enemy::DriverStatus> ProceedDriverStatus(const engine::Ref<Vehicle::DrivableVehicle>& vehicle,
                                                         bool isGettingIn, float delayedActivateTime);
    void DelayedDriverStatusActivator();
    // The walk to a car's door; every walk starts its timer afresh.
    void StartWalkToCar(const engine::Ref<engine::Transform>& door);
    float MoveToCarTime() const { return MoveToCarTimer; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ReadInputs();
    void UpdateStamina();
    void MoveToCarFunction(const engine::Vector2& moveInput);
    void WalkToCar(const engine::Vector2& moveInput);
    void EndWalk();
    // The direction of the walk's next stretch: along the navigation mesh when the body stands on one,
    // else straight at the door.
    engine::Vector3 WalkDirection(const engine::Vector3& door);
    engine::Routine JumpOut(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool jumpInAir,
                            bool revertYRotateOnFinish, engine::Ref<Vehicle::DrivableVehicle> vehicle);
    void UpdateFlightSound();
    void UpdateWaterEffect();
    void ApplyHeightLimit();
    MoveState NextMoveState(bool rangedAimWish);
    void OnMoveStateChanged(MoveState previous, const AttackState& attack);
    void UpdateNearWalls();
    void SetCameraConfig(const char* preset) const;
    void PlaceAtRespawnPoint();
    AttackState NeutralAttackState() const;

    engine::Ref<AnimationController> animationController;
    engine::Ref<Weapons::WeaponController> weaponControllerCache;
    engine::Ref<engine::Transform> cam;
    engine::Ref<PlayerInteractionsManager> playerInteractionsManager;
    engine::Ref<Modes::CameraMode> mode;
    std::unique_ptr<Input::InputFilter> velocityFilter;
    engine::Vector3 lookPos;
    engine::Vector3 camForward;
    engine::Vector3 move;
    Inputs inputs;
    AnimationController::Input lastMoveRequest;
    MoveState state = MoveState::Default;
    MoveState defMoveState = MoveState::Default;
    float MoveToCarTimer = 0.0f;
    float moveStateSwitchTime = -1000.0f;
    bool needToSwitchDefMoveState = false;
    bool nearWalls = false;
    bool FlyingSound = false;
    bool jumpHandlerAttached = false;
    float lowerHpThreshold = 0.0f;
    float timeBeforNextHelpOffer = -1.0f;
    // A heal offer waits for its answer; hits meanwhile pass straight through.
    bool helpOfferPending = false;
    // The stamina offer is made once each time the stamina runs low.
    bool staminaOfferMade = false;
    bool jumpingOut = false;
};

}  // namespace Game::Character::CharacterController
