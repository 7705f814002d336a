// The player body's own death: unlike an NPC it is not handed back to a pool and not registered as a kill;
// it lies as a ragdoll while the death manager ends the game. The reset input resurrects it.

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/effects/SprintShake.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/player/CharacterSensor.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/character/rope/Rope.h"
#include "game/character/transformer/Transformer.h"
#include "game/core/controls/Controls.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/ui/minimap/MiniMap.h"

namespace Game::Character::CharacterController {

namespace {

// A body may come back without the game screen's camera, controls or map (tests, previews).
void FollowAgainWithCamera(engine::Transform& body) {
    CameraManager* cameras = nullptr;
    try {
        cameras = &CameraManager::Instance();
    } catch (const std::runtime_error&) {
        return;
    }
    cameras->SetCameraTarget(engine::MakeRef(body));
    cameras->ResetCameraMode();
    if (const engine::Ref<Modes::CameraMode>& start = cameras->ActivateModeOnStart)
        start->SetCameraConfigMode("Default");
    if (const engine::Ref<Modes::CameraMode> current = cameras->GetCurrentCameraMode())
        current->Reset();
}

void FollowWithMiniMap(engine::Transform& body) {
    try {
        Game::MiniMap::MiniMap::Instance().SetTarget(engine::MakeRef(body));
    } catch (const std::runtime_error&) {
    }
}

void SwitchOffCharacterSubPanel() {
    try {
        GlobalComponent::ControlsPanelManager::Instance();
    } catch (const std::runtime_error&) {
        return;
    }
    GlobalComponent::Controls::SetControlsSubPanel(GlobalComponent::ControlsType::Character, 0);
}

}  // namespace

void Player::OnDie() {
    if (!IsDead())
        OnDieAction(false);
}

void Player::OnDieAction(bool notDie) {
    if (notDie)
        return;
    // Set first, so the generic death bookkeeping (registry, died event, kill event) skips the player.
    Dead = true;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current();
    if (interactions && interactions->inVehicle) {
        // The one way a death in a vehicle goes: the exit marks it a car accident, starts the death
        // sequence and gets the body out by the vehicle's kind.
        interactions->DieInCar();
    } else {
        DropPickup();
        OnDieSpecific();
        if (PlayerDieManager* deaths = PlayerDieManager::Instance())
            deaths->OnPlayerDie();
    }
    if (IsTransformer) {
        if (const engine::Ref<Transformer> transformer = GetComponent<Transformer>())
            transformer->DeInit();
    }
}

void Player::ReplaceOnRagdoll(bool canWakeUp, engine::Ref<engine::GameObject>& initRagdoll, bool isDrowning) {
    // A shake left looping would keep shaking the ragdoll's and the dead camera.
    if (CameraEffects::EffectManager* effects = CameraEffects::EffectManager::Instance()) {
        if (const auto shake = effects->GetComponent<CameraEffects::SprintShake>())
            shake->Stop();
    }
    if (!animationController || !animationController->KeepFlyingAfterRagdoll)
        defMoveState = MoveState::Default;
    Human::ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
}

void Player::Resurrect() {
    // A body that lay as its ragdoll was out of the physics world: its sensor meets its water again.
    const bool wasLying = !gameObject().activeSelf();
    HitEntity::Resurrect();
    ClearCurrentRagdoll();
    EndWalk();

    gameObject().SetActive(true);
    transform().SetParent(nullptr);
    if (collider)
        collider->SetEnabled(true);
    if (rigidbody) {
        rigidbody->isKinematic = false;
        rigidbody->SetVelocity(engine::Vector3::zero());
    }
    if (CharacterSensor)
        CharacterSensor->gameObject().SetActive(true);
    SetEnabled(true);
    Health.Setup();
    stats.stamina.Setup();

    CheckReloadOnWakeUp();
    if (animationController) {
        if (const engine::Ref<engine::anim::Animator>& animator = animationController->MainAnimator) {
            animator->SetEnabled(true);
            animator->Rebind();
        }
        animationController->SetEnabled(true);
        if (animationController->rope)
            animationController->rope->Disable();
        animationController->Reset();
        animationController->ClimbEnd();
    }

    FollowAgainWithCamera(transform());
    FollowWithMiniMap(transform());
    defMoveState = MoveState::Default;
    SwitchOffCharacterSubPanel();
    // A standing body's sensor is up to date, and would not meet the water it stands in again.
    if (const engine::Ref<SurfaceSensor>& sensor = GetSurfaceSensor(); sensor && wasLying)
        sensor->Reset();

    if (IsTransformer) {
        if (const engine::Ref<Transformer> transformer = GetComponent<Transformer>())
            transformer->Init(TransformerForm::Robot);
        if (animationController)
            animationController->ExitAnimEnd();
    }
}

void Player::OnDieSpecific() {
    const engine::Ref<engine::GameObject> ragdoll = CurrentRagdoll();
    if (!ragdoll) {
        ReplaceOnRagdoll(false, IsSwiming);
        return;
    }
    if (const auto wakeUper = ragdoll->GetComponentInChildren<Game::Enemy::RagdollWakeUper>())
        wakeUper->DeInitRagdoll(true, false);
}

}  // namespace Game::Character::CharacterController
