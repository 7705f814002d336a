#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "game/character/damage/HitEntity.h"
#include "game/core/pool/IInitable.h"
#include "game/core/scheduling/SlowUpdateProc.h"
#include "game/npc/ActionType.h"

namespace Game::Weapons {
class Weapon;
}

namespace Game::Enemy {

class BaseNPC;

// The damage-taking part of a pooled NPC, on the same object as its root. On top of the shared damage
// model: a hit raises the area alarm, alarms reach the root, hard collisions and being carried away fast
// knock the NPC down, and death gives the NPC back to its pool.
class BaseStatusNPC : public HitEntity, public GlobalComponent::IInitable {
    ENGINE_COMPONENT(BaseStatusNPC)

public:
    // Metres.
    static constexpr float AlarmShoutRange = 20.0f;
    static constexpr float OnBackCollisionRelativeForceCouter = 2.0f;
    static constexpr float OnBigDynamicCollisionForceCounter = 3.0f;
    static constexpr float OnCollisionKnockingTreshold = 10.0f;
    // Horizontal metres per second.
    static constexpr float MinVelocityToFall = 8.0f;
    // Seconds after each enable before the speed check applies.
    static constexpr float CheckSpeedTime = 2.0f;
    static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;

    BaseStatusNPC() = default;
    // Designer values only: the throttle and the speed check belong to each body.
    BaseStatusNPC(const BaseStatusNPC& other);

    // The root on the same object.
    engine::Ref<Game::Enemy::BaseNPC> BaseNPC;

    // A robot NPC that turns into a car.
    bool isTransformer() const { return transformer; }
    // The temper the registry's alarms go by, from the root's links; Neutral without links.
    ActionType SmartActionType() const;

    // IInitable: the pool hands the NPC out and takes it back.
    void Init() override;
    void DeInit() override;
    // The NPC turns against the disturber (through its root).
    virtual void OnStatusAlarm(const engine::Ref<HitEntity>& disturber);
    // A physics contact with the body began.
    virtual void CollisionBegan(const engine::physics::Collision& col);
    // A knock-down: after a hard contact, or without one (null) when the body is carried away fast.
    virtual void OnCollisionSpecific(const engine::physics::Collision* col);
    // What the NPC leaves behind; the death itself does not call it.
    virtual void DropPickup();
    // The weapon the NPC holds; none while no fighting controller arms it.
    virtual engine::Ref<Game::Weapons::Weapon> GetWeapon() const;

    void OnHit(DamageType damageType, const engine::Ref<HitEntity>& owner, float damage,
               const engine::Vector3& hitPos, const engine::Vector3& hitVector,
               float defenceReduction) override;
    void OnDie() override;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& col) override;

protected:
    static int32_t bigDynamicLayerNumber;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;

    void CheckSpeed();

    bool transformer = false;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    engine::Vector3 lastPosition;
    float checkSpeedTimer = 0.0f;
};

}  // namespace Game::Enemy
