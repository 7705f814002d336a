#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/pool/IInitable.h"
#include "game/core/scheduling/SlowUpdateProc.h"
#include "game/npc/talking/TalkingObject.h"

class HitEntity;

namespace Game::Character {
class WaterSensor;
}

namespace Game::Enemy {

class BaseControllerNPC;
class BaseStatusNPC;
class SpecificNPCLinks;

// The root of a pooled NPC body. It runs at most one behaviour controller at a time, a pooled object of
// its own that it takes when it switches to that behaviour and gives back when it leaves it; it ties the
// body's status and links together, and gives itself back to its pool once it is left outside the
// world's active sectors.
class BaseNPC : public engine::Behaviour, public GlobalComponent::IInitable {
    ENGINE_COMPONENT(BaseNPC)

public:
    enum class NPCControllerType : int32_t {
        None = -1,
        Simple = 0,
        Smart = 1,
        Pedestrian = 2,
        Bot = 3,
    };
    static std::string_view NameOf(NPCControllerType type);

    // One controller the body can run.
    struct NPCControllerLink {
        NPCControllerType ControllerType = NPCControllerType::None;
        // The controller's template in the pool.
        engine::Ref<BaseControllerNPC> Controller;
    };

    // Seconds of grace before the first sector test.
    static constexpr int32_t ToCheckSectorTime = 1;

    BaseNPC() = default;
    // Designer values only: the running controller and the throttle belong to the instance in use.
    BaseNPC(const BaseNPC& other);

    // Searched in order: the first link of a type serves.
    std::vector<NPCControllerLink> Controllers;
    // What runs while nothing disturbs the NPC; spawners overwrite it.
    NPCControllerType QuietControllerType = NPCControllerType::Simple;
    engine::Ref<engine::physics::Rigidbody> NPCRigidbody;
    engine::Ref<engine::anim::Animator> NPCAnimator;
    // The model whose pose ragdolls copy.
    engine::Ref<engine::GameObject> RootModel;
    engine::Ref<Game::Enemy::SpecificNPCLinks> SpecificNpcLinks;
    engine::Ref<BaseStatusNPC> StatusNpc;
    // May be none: the NPC stays silent.
    engine::Ref<TalkingObject> NPCPhrases;
    // Found among the children when unset.
    engine::Ref<Game::Character::WaterSensor> WaterSensor;

    const engine::Ref<BaseControllerNPC>& CurrentController() const { return currentNpcController; }
    NPCControllerType CurrentControllerType() const { return currentControllerType; }

    // Says a phrase of the kind, within the voice's cool-down.
    void TryTalk(TalkingObject::PhraseType type);
    // Something turned against this NPC: unless it is a friend, the NPC switches to fighting, takes the
    // disturber as its enemy, and goes back to its quiet controller once it has no enemy left.
    virtual void OnAlarm(const engine::Ref<HitEntity>& disturber);
    // IInitable: the pool hands the NPC out and takes it back.
    void Init() override;
    void DeInit() override;
    void ChangeController(NPCControllerType newControllerType);
    // Switching to the type that runs keeps the running instance as it is. Throws when the body has no
    // controller of the type; it is then left without one.
    virtual void ChangeController(NPCControllerType newControllerType,
                                  engine::Ref<BaseControllerNPC>& controller);

    void Awake() override;
    void FixedUpdate() override;

private:
    void DeInitCurrentController();
    void CheckSector();

    NPCControllerType currentControllerType = NPCControllerType::None;
    engine::Ref<BaseControllerNPC> currentNpcController;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    float toCheckSectorTimer = 0.0f;
    // Kept for the grid, which says once that the NPC left it and once that it came back.
    bool outOfSectorNet = false;
};

}  // namespace Game::Enemy
