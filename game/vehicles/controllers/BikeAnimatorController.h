#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Game::Character {
class PlayerInteractionsManager;
}

namespace Game::Vehicle {

class BikeController;

// Drives the bicycle's animator (the rider's mounting, sitting, steering, pedalling and reverse poses) and
// blends the player's skeleton onto the rider's seat while mounting. Sits on the bicycle controller's object.
class BikeAnimatorController : public engine::Behaviour {
    ENGINE_COMPONENT(BikeAnimatorController)

public:
    // The animator's speed parameter at the top speed.
    static constexpr float maxAnimatorSpid = 4.0f;
    // Seconds of the blend onto the seat.
    static constexpr float tweakingTimeout = 0.3f;

    BikeAnimatorController() = default;
    // Designer values; the ride's state belongs to each component.
    BikeAnimatorController(const BikeAnimatorController& other);

    // Seconds between the mounting pose and the seated pose.
    float TimeToSit = 0.5f;
    bool sit = false;
    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<BikeController> bikeController;
    bool isTweaking = false;
    engine::Ref<Character::PlayerInteractionsManager> playerInteractionsManager;
    float tweakingTimer = 0.0f;

    void Init(const engine::Ref<engine::anim::Animator>& anim);
    void DeInit();

    void SetSteerAnimationState(float value);
    void SetDirectionAnimationState(int value);
    void SetSpeedAnimationState(float value);
    void SetReversAnimationState(bool value);
    void SetSitAnimationState(bool value);
    void SetEnterAnimationState(bool value);

    void Update() override;
    void LateUpdate() override;

private:
    engine::Routine Mounting();

    engine::RoutineHandle mounting;
};

}  // namespace Game::Vehicle
