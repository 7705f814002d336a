/*
 * Feeds a bicycle's riding state to its animator and runs the mounting sequence. Init keeps the
 * bike's input locked through the controller's crashed flag; the first Update that finds the
 * player in the vehicle starts the Mounting routine, which unlocks it at the end. Meanwhile
 * LateUpdate blends the player's hips towards the seat for as long as isTweaking is set. DeInit
 * cancels both, so the next ride starts from a clean state.
 */
#include "game/vehicles/controllers/BikeAnimatorController.h"

#include <cmath>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/vehicles/controllers/BikeController.h"

namespace Game::Vehicle {

using engine::Ref;

namespace {

constexpr int32_t kSteerHash = engine::anim::StringToHash("Steer");
constexpr int32_t kDirectionHash = engine::anim::StringToHash("Direction");
constexpr int32_t kSpeedHash = engine::anim::StringToHash("Speed");
constexpr int32_t kReversHash = engine::anim::StringToHash("Revers");
constexpr int32_t kSitHash = engine::anim::StringToHash("Sit");
constexpr int32_t kEnterHash = engine::anim::StringToHash("Enter");

}  // namespace

BikeAnimatorController::BikeAnimatorController(const BikeAnimatorController& other)
    : Behaviour(other), TimeToSit(other.TimeToSit) {}

void BikeAnimatorController::Init(const Ref<engine::anim::Animator>& anim) {
    tweakingTimer = 0.0f;
    isTweaking = false;
    sit = false;
    playerInteractionsManager = engine::MakeRef(Character::PlayerInteractionsManager::Instance());
    bikeController = GetComponent<BikeController>();
    // The bike controller reads no throttle or steering while crashed is set, so the bike cannot
    // be ridden off before the rider is seated.
    if (bikeController)
        bikeController->crashed = true;
    animator = anim;
    if (animator)
        animator->SetEnabled(true);
}

void BikeAnimatorController::DeInit() {
    // A ride left while mounting must not seat the next one early.
    if (mounting)
        StopRoutine(mounting);
    mounting = {};
    isTweaking = false;
    if (animator) {
        animator->Rebind();
        animator->SetEnabled(false);
    }
    animator = nullptr;
    sit = false;
}

void BikeAnimatorController::SetSteerAnimationState(float value) {
    if (animator)
        animator->SetFloat(kSteerHash, value);
}

void BikeAnimatorController::SetDirectionAnimationState(int value) {
    if (animator)
        animator->SetInteger(kDirectionHash, value);
}

void BikeAnimatorController::SetSpeedAnimationState(float value) {
    if (animator)
        animator->SetFloat(kSpeedHash, value);
}

void BikeAnimatorController::SetReversAnimationState(bool value) {
    if (animator)
        animator->SetBool(kReversHash, value);
}

void BikeAnimatorController::SetSitAnimationState(bool value) {
    if (animator)
        animator->SetBool(kSitHash, value);
}

void BikeAnimatorController::SetEnterAnimationState(bool value) {
    if (animator)
        animator->SetBool(kEnterHash, value);
}

void BikeAnimatorController::Update() {
    if (!animator || !bikeController || !playerInteractionsManager)
        return;
    // The sit flag makes this run once per ride; without it a new Mounting routine would start
    // every frame. DeInit and Init clear it.
    if (playerInteractionsManager->inVehicle && !sit) {
        mounting = StartRoutine(Mounting());
        sit = true;
    }
    const BikeController& bike = *bikeController;
    // Maps steering from -1 .. 1 to 0 .. 1, so straight ahead is 0.5 and a steer of -0.5 gives
    // 0.25.
    SetSteerAnimationState((bike.steerInput + 1.0f) * 0.5f);
    // Truncation drops partial throttle: 0.9 and -0.9 both give 0, and only a full 1 or -1 shows
    // as a direction.
    SetDirectionAnimationState(static_cast<int>(std::trunc(bike.MotorInput)));
    // Scaled to the top speed: 30 km/h on a bike with a top speed of 60 gives 2. The check avoids
    // a division by zero when the top speed is 0.
    SetSpeedAnimationState(bike.maxSpeed > 0.0f ? bike.Speed * maxAnimatorSpid / bike.maxSpeed : 0.0f);
    SetReversAnimationState(bike.reversing);
}

engine::Routine BikeAnimatorController::Mounting() {
    isTweaking = true;
    // Waits a little longer than the blend in LateUpdate, by two frames' time, so the skeletons
    // have been switched before the enter pose starts. With 0.02 s frames that is 0.34 s.
    co_await engine::WaitForSeconds(2.0f * engine::Time::deltaTime() + tweakingTimeout);
    SetEnterAnimationState(true);
    co_await engine::WaitForSeconds(TimeToSit);
    SetSitAnimationState(true);
    if (bikeController)
        bikeController->crashed = false;
}

void BikeAnimatorController::LateUpdate() {
    if (!isTweaking || !playerInteractionsManager)
        return;
    Character::PlayerInteractionsManager& interactions = *playerInteractionsManager;
    tweakingTimer += engine::Time::deltaTime();
    const Ref<engine::Transform> hips = interactions.CharacterHips();
    const Ref<engine::Transform> seat = interactions.DriverHips();
    if (hips && seat)
        interactions.TweakingSkeleton(*hips, *seat, tweakingTimer);
    // The blend ends on the first frame that reaches the timeout: with frames of 0.125 s that is
    // the third, at 0.375 s. The timer goes back to zero for the next mounting.
    if (tweakingTimer >= tweakingTimeout) {
        interactions.SwitchSkeletons(true, true);
        tweakingTimer = 0.0f;
        isTweaking = false;
    }
}

}  // namespace Game::Vehicle
