#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/damage/HitEntity.h"

namespace Game::Character {
class CharacterWaterSensor;
}

namespace Game::Enemy {

class RagdollDamageReciever;
class RagdollWakeUper;

// Stands in for a knocked-down body while it lies: takes over the body's health, defence and faction,
// receives hits through receivers on nine named bones, pushes the skeleton when a bone is hit, hands a death
// on to the body and drowns it in deep water. It sits on the pooled wake-up object under the ragdoll's hips.
class RagdollStatus : public HitEntity {
    ENGINE_COMPONENT(RagdollStatus)

public:
    // Speeds (m/s) of any receiver's bone above which the ragdoll may not get up.
    static constexpr float CanNotWakeUpSpeedPlayer = 0.3f;
    static constexpr float CanNotWakeUpSpeedNpc = 0.1f;
    static constexpr float BeginCheckWakeUpAbilityTime = 1.0f;
    static constexpr float CheckWakeUpAbilityPeriod = 1.0f;
    static constexpr float HeadDamageMultiplier = 5.0f;
    static constexpr float DefaultDamageMultiplier = 1.0f;
    static constexpr std::string_view HeadName = "head";
    // The hit bone is pushed this much harder than the others.
    static constexpr float ToSpecificBodyForceCounter = 1.5f;
    static constexpr std::array<std::string_view, 9> SourcedBonesNames = {
        "hips", "head", "chest", "upper_arm.L", "upper_arm.R", "thigh.L", "thigh.R", "shin.L", "shin.R"};

    RagdollStatus() = default;
    // Designer values only: the receivers and bodies belong to each episode.
    RagdollStatus(const RagdollStatus& other)
        : HitEntity(other), BoneSource(other.BoneSource), WaterSensor(other.WaterSensor) {}

    // Template of the small sensor object attached to every bone that gets a receiver.
    engine::Ref<engine::GameObject> BoneSource;
    // Optional.
    engine::Ref<Character::CharacterWaterSensor> WaterSensor;

    void Init(float maxHp, float currentHp, const ::Defence& newDefence,
              const engine::Ref<engine::GameObject>& rootObject, ::Faction newFaction);
    // Starts the wake-up check when the object is active.
    void CheckWakeUpAbility();
    // `force` as an immediate change of velocity on every bone, harder on the bone that was hit.
    void ApplyForce(const engine::Ref<engine::physics::Rigidbody>& appliedBodyPart,
                    const engine::Vector3& force);
    void DeInit();
    // Ends the episode as a death after `seconds`, from a routine on this status.
    void EndAsDeadAfter(float seconds);

    void Drowning(float waterDepth, float drowningDamageCounter) override;
    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector,
               float defenceReduction) override;
    // Kills the body in its stead; raises no death of its own.
    void OnDie() override;

    // The base set-up of a hit entity does not run for a status.
    void Awake() override {}

    const engine::Ref<RagdollWakeUper>& WakeUper() const { return wakeUper; }
    const std::vector<engine::Ref<RagdollDamageReciever>>& DamageRecievers() const { return damageRecievers; }
    float CanNotWakeUpSpeed() const { return canNotWakeUpSpeed; }

private:
    engine::Routine WakeUpCheck();
    engine::Routine EndAsDead(float seconds);
    void CollectRigidbodies();
    void AddReciever(const engine::Ref<engine::physics::Rigidbody>& bone, ::Faction newFaction);

    engine::Ref<RagdollWakeUper> wakeUper;
    std::vector<engine::Ref<RagdollDamageReciever>> damageRecievers;
    float canNotWakeUpSpeed = CanNotWakeUpSpeedNpc;
    engine::Ref<engine::GameObject> mainRootObject;
    std::vector<engine::Ref<engine::physics::Rigidbody>> rigidbodies;
    engine::RoutineHandle wakeUpCheck;
};

}  // namespace Game::Enemy
