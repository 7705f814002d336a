#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/attack/AttackState.h"
#include "game/character/damage/HitEntity.h"
#include "game/core/pool/IInitable.h"
#include "game/core/scheduling/SlowUpdateProc.h"
#include "game/weapons/WeaponArchetype.h"

namespace Game::Enemy {
class RagdollDrowning;
}

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Character {
class SurfaceSensor;
}

namespace Game::Character::CharacterController {

// The body of humanoids and robots and the base of the player's body: collision damage, the speed check,
// swimming and drowning, footsteps, the swap for a physics ragdoll with or without getting up, the
// invulnerability counters that suspend knock-downs, and its weapon side.
class Human : public HitEntity, public GlobalComponent::IInitable {
    ENGINE_COMPONENT(Human)

public:
    // The horizontal speed (m/s) above which the speed check knocks the body down.
    static constexpr float MaxCheckedSpeed = 22.0f;
    // Seconds after each enable before the speed check applies.
    static constexpr float CheckSpeedGraceTime = 2.0f;
    // The last hit's damage is capped here for the ragdoll's velocity.
    static constexpr float MaxRagdollDamage = 35.0f;
    // The range of the alarm a hit raises.
    static constexpr float HitAlarmRange = 20.0f;

    Human() = default;
    // Designer values only: the throttle, the caches and the episode belong to each body.
    Human(const Human& other);

    engine::Ref<engine::audio::AudioSource> AudioSource;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> footsteps;
    bool IsSwiming = false;
    bool IsDrowning = false;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> SwimSplashes;
    // The body's origin relative to the water surface while swimming.
    float SwimOffset = -1.6f;
    // Per second.
    float SwimLerpMult = 5.0f;
    // Water damage per second of drowning, before the caller's multiplier.
    float DamagePerDrow = 10.0f;
    engine::Ref<engine::render::ParticleSystem> WaterEffect;
    engine::Ref<engine::GameObject> Ragdoll;
    // Without it the body takes no collision damage and a knocked-down body does not get up.
    engine::Ref<engine::GameObject> RagdollWakeUper;
    // Seconds a ragdoll that will not get up stays; 0 or less: it stays.
    float DestroyTime = 0.0f;
    int32_t LayerNumber = 12;
    // The visible model, holding "metarig/hips".
    engine::Ref<engine::GameObject> rootModel;
    // A robot that turns into a car.
    bool IsTransformer = false;
    float OnCollisionKnockingTreshold = 10.0f;
    // The game time at which the current ragdoll is removed; 0 = not scheduled.
    float DestroyRagdollTime = 0.0f;

    // HitEntity.
    void Initialization(bool setUpHealth) override;
    void Drowning(float waterHight, float drowningDamageMult) override;
    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector,
               float defenceReduction) override;
    void OnDie() override;

    // IInitable: called by the pool when the body is taken out and returned.
    void Init() override;
    void DeInit() override;

    void InitializationWithoutHPAndAnimator();
    void SetRootModel(const engine::Ref<engine::GameObject>& model) { rootModel = model; }
    virtual engine::Ref<engine::physics::Rigidbody> MainRigidbody();
    const engine::Ref<SurfaceSensor>& GetSurfaceSensor() const { return surfaceSensor; }
    const engine::Ref<Weapons::WeaponController>& GetWeaponController() const { return weaponController; }

    // Plays the next footstep, or the next stroke while in water, at the pace of the movement amounts.
    virtual void Footsteps(float forwardAmount, float strafeAmount);
    // Lifts the body towards the water surface + SwimOffset and puts the fists in hand.
    virtual void Swim();
    virtual void OnDieSpecific();
    virtual void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning);
    virtual void ReplaceOnRagdoll(bool canWakeUp, const engine::Vector3& forceVector, bool isDrowning);
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::Ref<engine::GameObject>& initRagdoll,
                                  bool isDrowning);
    virtual void OnCollisionSpecific(const engine::physics::Collision& col);
    virtual void VelocityCheck();

    void ClearCurrentRagdoll();
    const engine::Ref<engine::GameObject>& CurrentRagdoll() const { return currentRagdoll; }
    engine::Ref<engine::GameObject> GetCurrentRagdoll() const { return currentRagdoll; }
    const engine::Ref<engine::GameObject>& specificRagdoll() const { return specificRagdollTemplate; }
    void SetSpecificRagdoll(const engine::Ref<engine::GameObject>& value) { specificRagdollTemplate = value; }
    // Poses the ragdoll's hierarchy from the model's, bone by bone by name.
    void CopyTransformRecurse(const engine::Transform& model, engine::Transform& ragdoll);

    bool RDCollInvul() const { return rdCollInvulCount > 0; }
    // True adds one to the count, false takes one away (not below 0).
    void SetRDCollInvul(bool value);
    bool RDExpInvul() const { return rdExpInvulCount > 0; }
    void SetRDExpInvul(bool value);
    bool RDFullInvul() const { return RDCollInvul() && RDExpInvul(); }
    void SetRDFullInvul(bool value);

    static engine::Ref<engine::Transform> GetHipsTransform(const engine::Ref<engine::GameObject>& model);
    engine::Ref<engine::Transform> GetRagdollHips() const;
    engine::Ref<engine::Transform> GetHips();
    engine::Ref<engine::Transform> GetMetarig();

    bool Remote() const { return remote; }
    void SetRemote(bool value) { remote = value; }

    // After getting up from a ragdoll.
    void CheckReloadOnWakeUp();
    // Whether this body is the current player body.
    bool IsPlayer() const;

    // The weapon side.
    const AttackState& UpdateAttackState(bool attack);
    Weapons::WeaponArchetype GetWeaponType() const;
    Weapons::RangedWeaponType GetRangedWeaponType() const;
    bool ChangeTypeOfWeapon(Weapons::WeaponArchetype weapArchetype);
    bool CheckWeaponAmmoExist() const;
    void Aim(bool status);
    void Attack();
    void Attack(const engine::Ref<HitEntity>& entity);
    void Attack(const engine::Vector3& direction);
    // What the body leaves behind when it dies.
    virtual void DropPickup();

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& col) override;

protected:
    // Set by the transformation while the robot is a car.
    virtual bool IsInCarForm() const { return false; }

private:
    static int32_t BigDynamicLayer();

    engine::Ref<engine::GameObject> TakeRagdoll(bool canWakeUp);
    void StartWakeUp(const engine::Ref<engine::GameObject>& ragdoll);
    void FollowWithCamera(bool canWakeUp);
    void ReturnRagdoll(const engine::Ref<engine::GameObject>& ragdoll) const;
    bool InPoolStorage() const;

    engine::Ref<engine::GameObject> currentRagdoll;
    // The current ragdoll came from the pool and goes back there.
    bool currentRagdollPooled = false;
    engine::Ref<Game::Enemy::RagdollDrowning> ragdollDrowning;
    engine::Ref<engine::GameObject> specificRagdollTemplate;
    engine::Ref<SurfaceSensor> surfaceSensor;
    engine::Ref<Weapons::WeaponController> weaponController;
    bool rdCollInvul = false;
    int32_t rdCollInvulCount = 0;
    float timeToClipEnd = 0.0f;
    int32_t footstepIndex = 0;
    int32_t SplashIndex = 0;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    engine::Vector3 lastPosition;
    engine::Vector3 velocityDamage;
    float checkSpeedTimer = 0.0f;
    engine::Ref<engine::physics::Rigidbody> mainRigidbody;
    engine::Ref<engine::Transform> metarig;
    engine::Ref<engine::Transform> hips;
    AttackState attackState;
    bool rdExpInvul = false;
    int32_t rdExpInvulCount = 0;
    bool remote = false;
};

}  // namespace Game::Character::CharacterController
