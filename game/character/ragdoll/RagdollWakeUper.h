#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/character/body/Human.h"
#include "game/character/damage/Defence.h"
#include "game/character/factions/Faction.h"
#include "game/character/ragdoll/RagdollState.h"

class HitEntity;

namespace Game::Enemy {

class RagdollStatus;

// Runs one ragdoll episode of a humanoid body: takes over the ragdoll's animator, hands the body's health,
// defence and faction to the ragdoll's status, lets the ragdoll get up once it has settled by blending its
// last pose into a get-up animation, and puts the body back where the ragdoll stands; or, when the body dies
// while it lies, finishes the ragdoll. It is the main part of the pooled wake-up object that hangs under the
// ragdoll's hips for the episode.
class RagdollWakeUper : public engine::Behaviour {
    ENGINE_COMPONENT(RagdollWakeUper)

public:
    // One transform of the ragdoll and its pose when the blend began.
    class BodyPart {
    public:
        engine::Ref<engine::Transform> Transform;
        engine::Vector3 StoredPosition;
        engine::Quaternion StoredRotation = engine::Quaternion::identity();
    };

    // Seconds the root is placed before the blend runs.
    static constexpr float getUpTransTime = 0.05f;
    static constexpr float ForceWakeupTime = 10.0f;
    static constexpr float PushRigidbodiesRadius = 10.0f;
    static constexpr float PushForce = 500.0f;
    static constexpr float PeriodicDamage = 10.0f;

    RagdollWakeUper() = default;
    // Designer values only: the episode belongs to each instance.
    RagdollWakeUper(const RagdollWakeUper& other)
        : Behaviour(other),
          BlendTime(other.BlendTime),
          RayLayerMask(other.RayLayerMask),
          WakeUpAnimController(other.WakeUpAnimController),
          WakeUpFromChestAnimLength(other.WakeUpFromChestAnimLength),
          WakeUpFromBackAnimationLength(other.WakeUpFromBackAnimationLength) {}

    float BlendTime = 0.5f;
    // The layers of the ground below the rising body.
    int RayLayerMask = 0;
    // The get-up controller given to the ragdoll's animator: bools "GetUpFromBack" and "GetUpFromChest".
    std::shared_ptr<engine::anim::AnimatorController> WakeUpAnimController;
    float WakeUpFromChestAnimLength = 0.0f;
    float WakeUpFromBackAnimationLength = 0.0f;
    RagdollState CurrentState = RagdollState::Ragdolled;

    void Init(const engine::Ref<engine::GameObject>& rootObject, float maxHp, float currentHp,
              const ::Defence& newDefence, ::Faction newFaction);
    // True starts getting up (from Ragdolled); false knocks a body that plays its get-up down again.
    void SetRagdollWakeUpStatus(bool wakeUp);
    // The player's forced measures when its ragdoll will not settle.
    void TryWakeup();
    // `amount`: what a hit on the ragdoll's status took.
    void OnHealthChange(float amount);
    void Drowning(float waterDepth);
    engine::Routine ReplaceOnNpcWithDelay(float time);
    void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent);
    static void SetupRagdollMark(const engine::Ref<engine::GameObject>& objectForAttaching,
                                 const engine::Ref<engine::GameObject>& poolTrigger);

    // The body is a humanoid body (the player's classes).
    bool IsPlayer() const { return static_cast<bool>(mainHuman); }
    // The body is the current player body.
    bool IsCurrentPlayer() const;
    const engine::Ref<HitEntity>& OriginHitEntity() const { return mainHitEntity; }
    const engine::Ref<engine::Transform>& RootTransform() const { return rootTransform; }
    float CurrentReplaceTime() const { return currentReplaceTime; }

    void LateUpdate() override;

private:
    void PlaceRoot();
    void Blend(float weight);
    float GroundHeightBelow(const engine::Vector3& point) const;
    engine::Ref<engine::Transform> Bone(engine::anim::HumanBodyBones role) const;
    void SetPhysicsRagdolled(bool ragdolled) const;
    bool BodyIsDead() const;
    void ReturnPlayerControl(engine::GameObject& body) const;

    float rdEndTime = -100.0f;
    engine::Vector3 rdHipPosition;
    engine::Vector3 rdHeadPosition;
    engine::Vector3 rdFeetPosition;
    std::vector<BodyPart> bodyParts;
    engine::Ref<engine::anim::Animator> anim;
    engine::Ref<engine::Transform> rootTransform;
    engine::Ref<engine::GameObject> mainObject;
    engine::Ref<HitEntity> mainHitEntity;
    engine::Ref<Character::CharacterController::Human> mainHuman;
    float currentReplaceTime = 0.0f;
    engine::Ref<RagdollStatus> rdStatus;
    float ragDollDestroyTime = 0.0f;
    float knockdownTime = 0.0f;
};

}  // namespace Game::Enemy
