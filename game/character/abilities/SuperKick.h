#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/explosions/ForceMultipliers.h"

class HitEntity;

namespace Game::Enemy {
class HumanoidStatusNPC;
}

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character::CharacterController {
class AnimationController;
class Human;
class Player;
}  // namespace Game::Character::CharacterController

namespace Game::Character {

// The player's super kick: a trigger zone in front of the body picks what to kick, a button shows while a
// kick is possible, and a press plays the kick, spends stamina and, TimeOffsetForAnimation later, throws
// the target: humans fall as ragdolls and are hurt, lying ragdolls are hit hard or finished, cars lose
// their brakes and are shoved, motorbike riders are knocked off, static props come loose and fly.
class SuperKick : public engine::Behaviour {
    ENGINE_COMPONENT(SuperKick)

public:
    static constexpr const char* SuperKickAxisName = "SuperKick";
    static constexpr float MaxKickDistance = 5.0f;
    // Seconds of cool-down after a press.
    static constexpr float KickCooldown = 3.0f;
    // Melee damage on a bone of a lying ragdoll.
    static constexpr float RagdollBoneDamage = 1000.0f;

    // From the press until the kick is over; the vehicle entry refuses a get-in while it is set.
    static bool isInKickState;

    SuperKick() = default;
    // Designer values only: the target and the timers belong to each instance.
    SuperKick(const SuperKick& other);

    engine::Ref<engine::GameObject> SuperKickButton;
    float TimeOffsetForAnimation = 0.5f;
    float kickDamage = 100.0f;
    float HorizontalPushForce = 700.0f;
    float VerticalPushForce = 250.0f;
    // The push is multiplied by the target's mass, so every target gets the same acceleration.
    bool IgnoreMass = true;
    int32_t staminaForKick = 50;
    ForceMultipliers multipliers;
    engine::Ref<CharacterController::AnimationController> animationController;

    const engine::Ref<engine::GameObject>& LastTarget() const { return lastTarget; }
    float KickTimer() const { return kickTimer; }
    bool IsEnoughStamina() const { return isEnoughStamina; }
    // Every condition of a kick holds: a target within reach, on the ground, enough stamina, the cool-down over.
    bool CanKick() const;

    void Kick();
    void Push(engine::physics::Rigidbody& r, float multiplier);
    void StaminaProcessing(bool spendStamina);
    void StartAnim();

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;

    // The player, taken at the first run.
    CharacterController::Player* CurrentPlayer();
    // The zone takes neither the ground, the player's own body, nor other trigger volumes.
    bool IsKickable(const engine::physics::Collider& other);
    void EnableButton();
    void KickProcessing();
    void GroundCheck();
    void DistanceCheck();
    // The kick's damage after the target's melee defence: what decides whether it kills.
    float DamageAfterDefence(const HitEntity& entity) const;
    bool Kills(const HitEntity& entity) const;
    void KickHuman(CharacterController::Human& human);
    void KickNpc(Enemy::HumanoidStatusNPC& npc);
    // The rigid body and multiplier of a ragdoll bone, a loose body, a vehicle or a prop; false when the
    // target is none of them.
    bool PushTargetOf(engine::GameObject& target, engine::Ref<engine::physics::Rigidbody>& pushed,
                      float& multiplier);
    bool KickRagdollBone(engine::GameObject& target);
    void KickVehicle(engine::physics::Rigidbody& body);
    void KnockRiderOff(Vehicle::DrivableVehicle& motorbike);
    void PlaySound(int32_t type) const;
    engine::Vector3 KickDirection() const;
    void EndKick() { isInKickState = false; }

    engine::Ref<CharacterController::Player> player;
    engine::Ref<engine::GameObject> lastTarget;
    engine::Vector3 hitPosition;
    float distance = 0.0f;
    float currentMultipler = 0.0f;
    float kickTimer = 0.0f;
    bool isAbleToKick = false;
    bool isGrounded = false;
    bool isEnoughStamina = false;
    bool isEnoughClose = false;
};

}  // namespace Game::Character
