/*
 * Runs the scan of a nearby vehicle as a small state machine around one countdown. The trigger
 * callbacks pick a target that has something to offer, and the physics step checks ground and
 * distance and runs the timer down. Each frame moves the slider, pays out a scan whose timer has
 * run out and refreshes the button. Scanning starts the countdown and the effects; losing the
 * target, an interruption or being disabled ends them through StopScanning without a reward. The
 * same timer then serves as the pause after a completed scan, so `scanning` tells the two uses
 * apart.
 */
#include "game/character/abilities/ScanningAbility.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/save/SaveTransaction.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/modes/events/GameEventManager.h"
#include "game/progression/items/ItemsManager.h"
#include "game/progression/shop/GameItem.h"
#include "game/progression/shop/ShopManager.h"
#include "game/progression/stats/LevelManager.h"
#include "game/ui/log/InGameLogManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/weapons/ambient/RotateParticle.h"

namespace Game::Character {

using CharacterController::Player;
using engine::GameObject;
using engine::Ref;
using Vehicle::DrivableVehicle;

// Shared by all instances, so it can only say that some scan runs; `scanning` says whose it is.
bool ScanningAbility::isInScanState = false;
const engine::StaticResetRegistrar ScanningAbility::s_reset{&ScanningAbility::ResetStatics};

void ScanningAbility::ResetStatics() {
    isInScanState = false;
}

// The player reference is left out as well, so a copy looks up its own through CurrentPlayer.
ScanningAbility::ScanningAbility(const ScanningAbility& other)
    : Behaviour(other),
      ScanButton(other.ScanButton),
      ScanSlider(other.ScanSlider),
      TimeOffsetForAnimation(other.TimeOffsetForAnimation),
      SuccessfullSound(other.SuccessfullSound),
      animationController(other.animationController),
      ParticleSystemPrefab(other.ParticleSystemPrefab),
      TargetForParticle(other.TargetForParticle),
      ScaningSuccessEffect(other.ScaningSuccessEffect),
      ScanningAudio(other.ScanningAudio) {}

// Finds the player and the animation controller once and caches them. The player manager's are
// preferred, with the parents of this object as the fallback, and an animation controller set
// beforehand is kept. The result may be null, so callers check it.
Player* ScanningAbility::CurrentPlayer() {
    if (!player) {
        if (auto* manager = CharacterController::PlayerManager::Current(); manager && manager->Player)
            player = manager->Player;
        else
            player = GetComponentInParent<Player>(true);
    }
    if (!animationController) {
        auto* manager = CharacterController::PlayerManager::Current();
        animationController = manager && manager->AnimationController
                                  ? manager->AnimationController
                                  : GetComponentInParent<CharacterController::AnimationController>(true);
    }
    return player.Get();
}

// Per frame and step ------------------------------------------------------------------------------------

void ScanningAbility::Update() {
    if (!ScanButton)
        return;
    // The slider goes first because TakeItem hides it, and the button goes last so that it sees
    // the state TakeItem leaves behind.
    SliderProcessing();
    if (scanning && timer <= 0.0f)
        TakeItem();
    EnableButton();
}

void ScanningAbility::FixedUpdate() {
    if (!ScanButton)
        return;
    GroundCheck();
    DistanceCheck();
    // Counts on below zero when nothing runs; the users of the timer only ask whether it is at or
    // under zero.
    timer -= engine::Time::fixedDeltaTime();
}

bool ScanningAbility::CanScan() const {
    const Player* body = player.Get();
    // Reads only cached state: the physics step sets the flags, and EnableButton resolves the
    // player just before asking.
    return isAbleToScan && isGrounded && isEnoughClose && body != nullptr && body->isActiveAndEnabled() &&
           timer <= 0.0f;
}

void ScanningAbility::EnableButton() {
    CurrentPlayer();
    const bool show = CanScan();
    // SetActive is called only on a change, not each frame.
    if (ScanButton->activeSelf() != show)
        ScanButton->SetActive(show);
}

void ScanningAbility::GroundCheck() {
    const Player* body = CurrentPlayer();
    isGrounded = animationController && animationController->AnimOnGround() && body != nullptr && !body->IsSwiming;
}

void ScanningAbility::DistanceCheck() {
    const Player* body = CurrentPlayer();
    // A vehicle taken away (destroyed, or back in its pool) never reports leaving the zone.
    if (isAbleToScan && (!target || !target->gameObject().activeInHierarchy())) {
        Forget();
        return;
    }
    if (!target || body == nullptr)
        return;
    distance = engine::Vector3::Distance(target->transform().position(), body->transform().position());
    // Exactly MaxScanDistance still counts as close. Anything beyond it drops the target, which
    // also ends a running scan.
    isEnoughClose = distance <= MaxScanDistance;
    if (distance > MaxScanDistance)
        Forget();
}

// Clearing the target and ending the scan belong together: a scan left running without a target
// would have nothing to give.
void ScanningAbility::Forget() {
    target = nullptr;
    isAbleToScan = false;
    StopScanning();
}

// The zone ------------------------------------------------------------------------------------------------

// The item must exist: giving nothing would be a fault, and a form nobody can be given is no offer.
bool ScanningAbility::Offers(const DrivableVehicle& vehicle) {
    const Ref<Shop::GameItem> item = Items::ItemsManager::GetItem(vehicle.TransformerChangerItemID);
    return item && !Shop::ShopManager::BoughtAlredy(*item);
}

void ScanningAbility::OnTriggerStay(engine::physics::Collider& other) {
    // The first suitable vehicle holds the offer, and others are ignored while it stands. Because
    // this is the stay callback, a vehicle already inside the zone can still be picked up once the
    // offer is free again.
    if (isAbleToScan)
        return;
    const Ref<DrivableVehicle> vehicle = vehicles.Find(other);
    if (!vehicle || !Offers(*vehicle))
        return;
    isAbleToScan = true;
    target = vehicle;
}

void ScanningAbility::OnTriggerExit(engine::physics::Collider& other) {
    // Another vehicle leaving the zone does not disturb the current target.
    if (vehicles.Find(other) == target)
        Forget();
}

void ScanningAbility::OnDisable() {
    Forget();
}

// The scan ------------------------------------------------------------------------------------------------

void ScanningAbility::Scanning() {
    // From here the timer is the scan's remaining time, and Update calls TakeItem once it reaches
    // zero.
    timer = TimeOffsetForAnimation;
    StartScanning();
    isAbleToScan = false;
}

void ScanningAbility::InterruptScanning() {
    if (scanning)
        StopScanning();
}

void ScanningAbility::StartScanning() {
    CurrentPlayer();
    isInScanState = true;
    scanning = true;
    if (ParticleSystemPrefab && target) {
        auto& pool = GlobalComponent::PoolManager::Instance();
        // The pool may have no beam to give; the scan then runs without one. A beam that was given
        // is parented to the vehicle so that it moves with it.
        particleSystemGameObject =
            pool.TryGetFromPool(ParticleSystemPrefab, target->transform().position(), engine::Quaternion::identity());
        if (particleSystemGameObject) {
            particleSystemGameObject->transform().SetParent(engine::MakeRef(target->transform()));
            if (const Ref<RotateParticle> beam = particleSystemGameObject->GetComponent<RotateParticle>())
                beam->Target = TargetForParticle;
        }
    }
    if (animationController && animationController->MainAnimator)
        animationController->MainAnimator->SetBool("Scanning", true);
    if (ScanSlider)
        ScanSlider->gameObject().SetActive(true);
    if (ScanningAudio)
        ScanningAudio->Play();
}

void ScanningAbility::StopScanning() {
    // Forget and OnDisable come here even when no scan of this component runs, and then the shared
    // flag may belong to another one's scan and must stay.
    if (scanning)
        isInScanState = false;
    scanning = false;
    if (particleSystemGameObject) {
        // Back in its pool it aims at nobody's body.
        if (const Ref<RotateParticle> beam = particleSystemGameObject->GetComponent<RotateParticle>())
            beam->Target = nullptr;
        // A scene closing mid-scan may have taken the pools first; the beam then goes with the scene.
        if (const Ref<GlobalComponent::PoolManager> pools =
                engine::Object::FindObjectOfType<GlobalComponent::PoolManager>())
            pools->ReturnToPool(particleSystemGameObject);
        // Dropping the reference keeps a later call from returning the same beam to the pool
        // twice.
        particleSystemGameObject = nullptr;
    }
    if (animationController && animationController->MainAnimator)
        animationController->MainAnimator->SetBool("Scanning", false);
    if (ScanSlider)
        ScanSlider->gameObject().SetActive(false);
    if (ScanningAudio)
        ScanningAudio->Stop();
}

void ScanningAbility::SliderProcessing() {
    if (!scanning || !ScanSlider)
        return;
    // A scan of no length is full at once.
    const float progress = TimeOffsetForAnimation > 0.0f ? 1.0f - timer / TimeOffsetForAnimation : 1.0f;
    // The timer may have stepped below zero by now, hence the clamp. With a length of 0.5 and 0.2
    // left, the slider stands at 1 - 0.4 = 0.6.
    ScanSlider->SetValueWithoutNotify(std::clamp(progress, 0.0f, 1.0f));
}

void ScanningAbility::TakeItem() {
    if (!target)
        return;
    const Ref<Shop::GameItem> item = Items::ItemsManager::GetItem(target->TransformerChangerItemID);
    {
        // The form and the scan's experience reach the disk together: a kill between them would keep the
        // form without its reward, or the reward without the form.
        const SaveTransaction together;
        // Ownership is tested again, since the offer was checked when the vehicle was picked and
        // the item may have been acquired since.
        if (item && !Shop::ShopManager::BoughtAlredy(*item))
            Shop::ShopManager::Give(*item, false);
        if (item)
            GlobalComponent::InGameLogManager::Instance().RegisterNewMessage(GlobalComponent::MessageType::Item,
                                                                              item->ShopVariables.Name);
        if (SuccessfullSound) {
            if (auto* sounds = GlobalComponent::PointSoundManager::Instance())
                sounds->PlayCustomClipAtPoint(transform().position(), SuccessfullSound, nullptr);
        }
        isAbleToScan = false;
        // Also clears `scanning`, without which Update would pay out again when the timer next
        // runs out.
        StopScanning();
        if (ScaningSuccessEffect)
            ScaningSuccessEffect->SetActive(true);
        Stats::LevelManager::Instance().AddExperience(ScanExperience, false);
    }
    // Announced after the block, when the save transaction has already been destroyed.
    GlobalComponent::Qwest::GameEventManager::Instance().Event.ScanningEvent();
    // Set again as the pause: CanScan refuses until it has run down, and with `scanning` off
    // nothing is paid out at its end.
    timer = TimeOffsetForAnimation;
}

}  // namespace Game::Character
