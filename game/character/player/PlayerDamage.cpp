// The player body's damage beyond the shared model: the heal offer before a near-fatal hit, healing,
// landings (fall damage or the superhero landing) and the contacts that knock it down.

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/effects/Fall.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/player/Player.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/core/pool/PoolManager.h"
#include "game/ui/ads/HelpfullAdsManager.h"
#include "game/weapons/explosions/Explosion.h"

namespace Game::Character::CharacterController {

using engine::Ref;
using engine::Vector3;

namespace {

// A landing within this long of the level load plays no fall effect: the body settles on the ground.
constexpr float kFallEffectGrace = 5.0f;
// A superhero landing sooner than this many seconds after the level load is ignored entirely: no
// effect and no explosion.
constexpr float kSuperheroLandingGrace = 2.0f;
// Fall damage: (speed above the threshold)² × mass / this.
constexpr float kFallDamageDivisor = 75.0f;
// Share of the maximum health restored by a granted offer: with a maximum of 200 the body gains
// 100.
constexpr float kHealOfferShare = 0.5f;

// A scene without an effect manager simply shows nothing. The speed is set before Play, so the
// effect starts with this landing's value.
void PlayFallEffect(float impactVelocity) {
    CameraEffects::EffectManager* effects = CameraEffects::EffectManager::Instance();
    if (!effects)
        return;
    const Ref<CameraEffects::Fall> fall = effects->Create<CameraEffects::Fall>();
    fall->ImpactVelocity = impactVelocity;
    fall->Play();
}

// Instance() throws when there is no camera manager; the error is swallowed so that a knock-down
// still completes without a camera.
void FollowWithCameraIfAny(const Ref<engine::Transform>& target) {
    try {
        CameraManager::Instance().SetCameraTarget(target);
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

// Heal offer ---------------------------------------------------------------------------------------------

void Player::OnHit(DamageType damageType, const Ref<HitEntity>& owner, float damage, const Vector3& hitPos,
                   const Vector3& hitVector, float defenceReduction) {
    UI::HelpfullAdsManager* ads = UI::HelpfullAdsManager::Instance();
    // The raw damage is compared, without defenceReduction, and reaching the threshold exactly
    // counts: health 50, damage 30 and a threshold of 20 give 20 <= 20, so the hit is near-fatal.
    const bool nearFatal = Health.Current - damage <= lowerHpThreshold;
    // While an offer is open or its wait is running, further hits land at once through the shared
    // model.
    if (!ads || IsDead() || !nearFatal || timeBeforNextHelpOffer > 0.0f || helpOfferPending) {
        Human::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
        return;
    }
    // The hit is held back until the player has answered; one offer at a time.
    helpOfferPending = true;
    // The answer can come long after this call returns, so the hit is captured by value and the
    // body through a Ref that is tested before use.
    const Ref<Player> self(this);
    ads->OfferAssistance(UI::HelpfullAdsType::Heal, [self, damageType, owner, damage, hitPos, hitVector,
                                                     defenceReduction](bool granted) {
        if (!self)
            return;
        self->helpOfferPending = false;
        // A granted offer drops the held hit altogether; the body only gains health.
        if (granted) {
            self->AddHealth(kHealOfferShare * self->Health.Max);
            return;
        }
        // Calls the base version directly: going through Player::OnHit could open another offer
        // for the same hit.
        self->Human::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
        if (UI::HelpfullAdsManager* manager = UI::HelpfullAdsManager::Instance()) {
            manager->DecraseLastofferTime();
            self->timeBeforNextHelpOffer = manager->HelpTimerLength;
        }
    });
}

// The ragdoll carries a health of its own, so the same amount goes to both and they stay in step
// while the body lies down.
void Player::AddHealth(float amount) {
    Health.Change(amount);
    if (const Ref<engine::GameObject>& ragdoll = CurrentRagdoll()) {
        if (const auto status = ragdoll->GetComponentInChildren<Game::Enemy::RagdollStatus>(true))
            status->Health.Change(amount);
    }
}

// Landings -----------------------------------------------------------------------------------------------

void Player::OnFallImpact(const Vector3& velocity) {
    // Only the vertical speed counts, in either direction.
    const float speed = std::abs(velocity.y);
    if (speed > FallVelocityTreshhold && !IsInWater) {
        const float mass = rigidbody ? rigidbody->mass : 1.0f;
        const float over = speed - FallVelocityTreshhold;
        // With a threshold of 10, a speed of 25 and a mass of 70 the damage is 15 * 15 * 70 / 75 =
        // 210. It goes through OnHit, so a near-fatal fall can also raise the heal offer.
        OnHit(DamageType::Collision, nullptr, over * over * mass / kFallDamageDivisor, transform().position(),
              transform().up(), 0.0f);
        // A survivor goes down as a ragdoll that can wake up; a dead body is left to the death
        // code, which makes its own.
        if (!RDCollInvul() && !IsDead())
            ReplaceOnRagdoll(true, false);
    }
    if (engine::Time::timeSinceLevelLoad() > kFallEffectGrace)
        PlayFallEffect(speed);
}

void Player::OnFallImpactSuperhero(const Vector3& velocity) {
    if (engine::Time::timeSinceLevelLoad() < kSuperheroLandingGrace)
        return;
    // The multipliers weigh each axis before the length is taken: (3, -20, 4) with (0, 1, 0) gives
    // an impact of 20. No fall damage is dealt on this path.
    const float impact = Vector3::Scale(velocity, TriggerSpeedMults).magnitude();
    if (impact < TriggerSpeed || IsInWater)
        return;
    PlayFallEffect(impact);
    LandingExplosion();
}

void Player::LandingExplosion() {
    if (!LandingExplosionPrefab || !UseSuperLandingExplosion)
        return;
    // The pool may have nothing to give; the landing then goes without a blast.
    const Ref<engine::GameObject> blast = GlobalComponent::PoolManager::Instance().TryGetFromPool(LandingExplosionPrefab);
    if (!blast)
        return;
    const Vector3 body = transform().position();
    // The sensor's ground height puts the blast on the surface; without a sensor the body's own
    // height is used. The offset is added along the world axes and does not turn with the body.
    const float ground = GetSurfaceSensor() ? GetSurfaceSensor()->CurrGroundSurfaceHeight() : body.y;
    blast->transform().SetPosition(Vector3(body.x + LandingExplosionOffset.x, ground + LandingExplosionOffset.y,
                                           body.z + LandingExplosionOffset.z));
    if (const auto explosion = blast->GetComponent<Game::Effects::Explosion>())
        explosion->Init(Ref<HitEntity>(this), {Ref<engine::GameObject>(gameObject())});
}

// Contacts -----------------------------------------------------------------------------------------------

void Player::OnCollisionEnter(const engine::physics::Collision& col) {
    // A contact without a collider gets -1, which is no real layer.
    const int32_t layer = col.collider ? col.collider->gameObject().layer() : -1;
    const int32_t small = engine::LayerMask::NameToLayer("SmallDynamic");
    const int32_t big = engine::LayerMask::NameToLayer("BigDynamic");
    if (layer == small || IsSwiming)
        return;
    // With superhero landings on, only BigDynamic objects reach the shared collision handling.
    if (animationController && animationController->useSuperheroLandings && layer != big)
        return;
    Human::OnCollisionEnter(col);
}

// Knocks the body down on contact, but only in animation states that ask for the check, and not
// when it is dead or protected from ragdoll collisions.
void Player::OnCollisionSpecific(const engine::physics::Collision& /*col*/) {
    if (IsTransformer)
        return;
    if (!animationController || !animationController->NeedCollisionCheckInCurrentState())
        return;
    if (IsDead() || RDCollInvul())
        return;
    ReplaceOnRagdoll(true, false);
    // The camera follows the ragdoll's hips, found by path; a ragdoll without that bone leaves the
    // camera target as it was.
    if (const Ref<engine::GameObject>& ragdoll = CurrentRagdoll()) {
        if (const Ref<engine::Transform> hips = ragdoll->transform().Find("metarig/hips"))
            FollowWithCameraIfAny(hips);
    }
}

// Without an animation controller, or in a state that does not ask for it, the shared speed check
// is skipped.
void Player::VelocityCheck() {
    if (animationController && animationController->NeedSpeedCheckInCurrentState())
        Human::VelocityCheck();
}

}  // namespace Game::Character::CharacterController
