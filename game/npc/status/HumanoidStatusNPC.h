#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/npc/status/BaseStatusNPC.h"

namespace Game::Character {
class CharacterWaterSensor;
}

namespace Game::Enemy {

class RagdollWakeUper;

// The status of a humanoid NPC: the player's hits on it are crimes, it drowns, and its animated body
// makes way for a pooled ragdoll when it is knocked down or dies. A knocked-down body is handed to the
// ragdoll's wake-up logic, which brings the NPC back where the ragdoll gets up or lets it die there.
class HumanoidStatusNPC : public BaseStatusNPC {
    ENGINE_COMPONENT(HumanoidStatusNPC)

public:
    // Damage per drowning call and unit of the sensor's multiplier.
    static constexpr float DeductedHpForDrowning = 12.0f;
    // The last hit's damage is capped here for the ragdoll's throw.
    static constexpr float VelocityTreshold = 30.0f;
    static constexpr float VelocityReduction = 5.0f;
    static constexpr std::string_view HipsPath = "metarig/hips";

    HumanoidStatusNPC() = default;
    // Designer values only: the ragdoll episode belongs to each body.
    HumanoidStatusNPC(const HumanoidStatusNPC& other);

    engine::Ref<Game::Character::CharacterWaterSensor> WaterSensor;
    bool Ragdollable = true;
    engine::Ref<engine::GameObject> Ragdoll;
    // Seconds a dead body's ragdoll lies before it goes back to its pool; 0 or less: it stays.
    float RagdollDestroyTime = 0.0f;
    // The template of the wake-up object hung under a knocked-down ragdoll's hips.
    engine::Ref<engine::GameObject> RagdollWakeUper;
    bool IsTransformer = false;
    // The water level of the last drowning call.
    float LastWaterHeight = 0.0f;

    void Init() override;
    void DeInit() override;
    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector,
               float defenceReduction) override;
    void Drowning(float waterHight, float drowningDamageCounter) override;
    void OnDie() override;
    // The wake-up logic ends the episode as a death: the body dies where its ragdoll lies.
    void OnDieEventCaller() override;
    void OnCollisionSpecific(const engine::physics::Collision* col) override;

    // Nothing happens while a ragdoll is current or without a ragdoll template.
    virtual void ReplaceOnRagdoll(bool canWakeUp);
    // Also pushes the ragdoll's hips by the impulse.
    virtual void ReplaceOnRagdoll(bool canWakeUp, const engine::Vector3& forceVector);
    // Health of 0 or less lays the body down for good.
    virtual void ReplaceOnRagdoll(float health, engine::Ref<engine::GameObject>& initedRagdoll);
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::Ref<engine::GameObject>& initedRagdoll);

    engine::Ref<engine::Transform> GetRagdollHips() const;
    const engine::Ref<engine::GameObject>& CurrentRagdoll() const { return currentRagdoll; }
    const engine::Ref<Game::Enemy::RagdollWakeUper>& CurrentWakeUper() const { return currentWakeUper; }

    void Awake() override;

protected:
    static int32_t SmallDynamicLayerNumber;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;

    void LieDown(bool dying, engine::Ref<engine::GameObject>& initedRagdoll);
    engine::Ref<engine::GameObject> RagdollTemplate(bool dying) const;
    // Poses the ragdoll's tree from the model's, pair by pair of children of the same name, and collects
    // the bodies that take the start velocity.
    void CopyPose(const engine::Transform& model, engine::Transform& ragdoll,
                  std::vector<engine::Ref<engine::physics::Rigidbody>>& bodies) const;
    void HandOverToWakeUp(const engine::Ref<engine::GameObject>& ragdoll);
    // A dead body's ragdoll goes back to its pool after RagdollDestroyTime.
    void ScheduleRagdollReturn(const engine::Ref<engine::GameObject>& ragdoll) const;
    void ForgetRagdoll(const engine::Ref<engine::GameObject>& ragdoll);

    engine::Ref<engine::GameObject> currentRagdoll;
    engine::Ref<Game::Enemy::RagdollWakeUper> currentWakeUper;
    engine::Vector3 ragdollStartVelocity;
};

}  // namespace Game::Enemy
