#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Enemy {

class BaseNPC;

// The root of a pooled behaviour of an NPC. An NPC runs one at a time as a child object: it takes the
// controller from the pool when it switches to that behaviour and gives it back when it leaves it, so a
// controller's state never outlives one stretch of behaviour.
class BaseControllerNPC : public engine::Behaviour {
    ENGINE_COMPONENT(BaseControllerNPC)

public:
    BaseControllerNPC() = default;
    // Designer values only: the controlled body belongs to the instance in use.
    BaseControllerNPC(const BaseControllerNPC& other)
        : Behaviour(other), AnimatorWithController(other.AnimatorWithController) {}

    // Carries the state machine the controlled body runs while this controller is active; may be none.
    engine::Ref<engine::anim::Animator> AnimatorWithController;

    bool IsInited() const { return isInited; }

    // Overrides call the base first.
    virtual void Init(const engine::Ref<BaseNPC>& controlledNPC);
    virtual void DeInit();
    // Once a frame while the controller object is active.
    virtual void Tick() {}

    void Update() override { Tick(); }

protected:
    void SetIsInited(bool value) { isInited = value; }

    engine::Ref<BaseNPC> CurrentControlledNpc;

private:
    bool isInited = false;
};

}  // namespace Game::Enemy
