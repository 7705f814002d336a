/*
 * Lets the player kick whatever stands in the trigger zone. The trigger callbacks remember one
 * target, the physics step checks ground and distance and runs the cooldown down, and each frame
 * updates the button and reads the input. A press starts the cooldown and the animation, spends
 * stamina and schedules Kick, so the blow lands later, on the target remembered at that moment.
 * Kick then sorts the target into a human, an NPC or something with a body to push, and each
 * branch deals its own damage, sound and push. The static kick flag spans the time from the press
 * to the blow.
 */
#include "game/character/abilities/SuperKick.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/WheelCollider.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/Human.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/ragdoll/RagdollDamageReciever.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/core/controls/Controls.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/core/sound/TypeOfSound.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/world/props/PseudoDynamicObject.h"

namespace Game::Character {

using CharacterController::Player;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::physics::Rigidbody;

bool SuperKick::isInKickState = false;
const engine::StaticResetRegistrar SuperKick::s_reset{&SuperKick::ResetStatics};

void SuperKick::ResetStatics() {
    isInKickState = false;
}

// The player, the remembered target and the timer are not copied, so a copy starts without a kick
// in progress.
SuperKick::SuperKick(const SuperKick& other)
    : Behaviour(other),
      SuperKickButton(other.SuperKickButton),
      TimeOffsetForAnimation(other.TimeOffsetForAnimation),
      kickDamage(other.kickDamage),
      HorizontalPushForce(other.HorizontalPushForce),
      VerticalPushForce(other.VerticalPushForce),
      IgnoreMass(other.IgnoreMass),
      staminaForKick(other.staminaForKick),
      multipliers(other.multipliers),
      animationController(other.animationController) {}

void SuperKick::Awake() {
    // The name must match the one given to Invoke in KickProcessing and to CancelInvoke in
    // OnDisable.
    RegisterOperation("Kick", &SuperKick::Kick);
}

// A kick cut short by the ability being taken away must not leave the vehicle entry refused.
void SuperKick::OnDisable() {
    // Cancelled first, so that a blow still waiting cannot land after the ability is disabled.
    CancelInvoke("Kick");
    EndKick();
}

// Looks the player up once, from the player manager or else from the parents, and caches it. Null
// is possible, and the checks built on it then refuse the kick.
Player* SuperKick::CurrentPlayer() {
    if (!player) {
        if (auto* manager = CharacterController::PlayerManager::Current(); manager && manager->Player)
            player = manager->Player;
        else
            player = GetComponentInParent<Player>(true);
    }
    if (!animationController)
        animationController = GetComponentInParent<CharacterController::AnimationController>(true);
    return player.Get();
}

// Per frame --------------------------------------------------------------------------------------------

void SuperKick::Update() {
    if (!SuperKickButton)
        return;
    EnableButton();
    KickProcessing();
    // Runs after the kick so that a spent cost is already reflected in isEnoughStamina when the
    // next frame decides on the button.
    StaminaProcessing(false);
}

// Works from cached flags alone, so EnableButton resolves the player before asking. The timer must
// be below zero, not merely at it.
bool SuperKick::CanKick() const {
    const Player* body = player.Get();
    return isAbleToKick && isGrounded && isEnoughStamina && isEnoughClose && body != nullptr &&
           !body->MoveToCar && body->isActiveAndEnabled() && kickTimer < 0.0f;
}

void SuperKick::EnableButton() {
    CurrentPlayer();
    const bool show = CanKick();
    if (SuperKickButton->activeSelf() != show)
        SuperKickButton->SetActive(show);
}

void SuperKick::KickProcessing() {
    // CanKick is asked again here, so a press without the button showing does nothing.
    if (!GlobalComponent::Controls::GetButtonDown(SuperKickAxisName) || !CanKick())
        return;
    // The cooldown counts from the press, not from the blow, and it also shuts out a second press
    // while the first kick is pending.
    kickTimer = KickCooldown;
    isInKickState = true;
    StartAnim();
    Invoke("Kick", TimeOffsetForAnimation);
    StaminaProcessing(true);
}

void SuperKick::StaminaProcessing(bool spendStamina) {
    Player* body = CurrentPlayer();
    if (body == nullptr) {
        isEnoughStamina = false;
        return;
    }
    Stats::CharacterStat& stamina = body->stats.stamina;
    // Having exactly the cost is enough. The cost is passed on only after this test, so a body
    // short of stamina is never charged.
    isEnoughStamina = stamina.Current >= static_cast<float>(staminaForKick);
    if (isEnoughStamina && spendStamina)
        stamina.SetAmount(-static_cast<float>(staminaForKick));
}

void SuperKick::StartAnim() {
    if (animationController && animationController->MainAnimator)
        animationController->MainAnimator->SetTrigger("DoAbility");
}

// Per physics step -------------------------------------------------------------------------------------

void SuperKick::FixedUpdate() {
    if (!SuperKickButton)
        return;
    GroundCheck();
    DistanceCheck();
    kickTimer -= engine::Time::fixedDeltaTime();
}

void SuperKick::GroundCheck() {
    const Player* body = CurrentPlayer();
    isGrounded = animationController && animationController->AnimOnGround() && body != nullptr && !body->IsSwiming;
}

void SuperKick::DistanceCheck() {
    const Player* body = CurrentPlayer();
    if (!lastTarget || body == nullptr)
        return;
    distance = Vector3::Distance(lastTarget->transform().position(), body->transform().position());
    isEnoughClose = distance <= MaxKickDistance;
    // A kick still waiting for its delay then finds no target and does nothing, unless another
    // object has been picked up by that time.
    if (distance > MaxKickDistance) {
        lastTarget = nullptr;
        isAbleToKick = false;
    }
}

// The zone ------------------------------------------------------------------------------------------------

bool SuperKick::IsKickable(const engine::physics::Collider& other) {
    if (other.isTrigger || other.gameObject().layer() == engine::LayerMask::NameToLayer("Terrain"))
        return false;
    const Player* body = CurrentPlayer();
    return body == nullptr || !other.transform().IsChildOf(body->transform());
}

void SuperKick::OnTriggerStay(engine::physics::Collider& other) {
    // The first kickable object keeps the place until it leaves the zone or gets too far away;
    // others are ignored meanwhile.
    if (isAbleToKick || !IsKickable(other))
        return;
    isAbleToKick = true;
    lastTarget = Ref<GameObject>(&other.gameObject());
    hitPosition = lastTarget->transform().position();
}

void SuperKick::OnTriggerExit(engine::physics::Collider& other) {
    // Other objects leaving the zone do not touch the remembered target.
    if (!lastTarget || &other.gameObject() != lastTarget.Get())
        return;
    isAbleToKick = false;
    EndKick();
}

// The kick ------------------------------------------------------------------------------------------------

float SuperKick::DamageAfterDefence(const HitEntity& entity) const {
    const float defence = std::clamp(entity.Defence.GetValue(DamageType::MeleeHit), 0.0f, 1.0f);
    return kickDamage * (1.0f - defence);
}

bool SuperKick::Kills(const HitEntity& entity) const {
    return !entity.Immortal && entity.DeadByDamage(DamageAfterDefence(entity));
}

// The player's facing is the direction reported with a hit. Push uses this object's own axes
// instead.
Vector3 SuperKick::KickDirection() const {
    return player ? player->transform().forward() : transform().forward();
}

void SuperKick::PlaySound(int32_t type) const {
    if (auto* sounds = GlobalComponent::PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(transform().position(), static_cast<GlobalComponent::TypeOfSound>(type));
}

void SuperKick::Kick() {
    // Every way out of the kick ends the kick state, pushed or not.
    struct EndOnReturn {
        // A destructor covers the early returns below without repeating the reset at each of them.
        ~EndOnReturn() { SuperKick::isInKickState = false; }
    } end;
    CurrentPlayer();
    if (!lastTarget)
        return;
    // A local reference keeps the branches on one target even if lastTarget changes during the
    // kick.
    const Ref<GameObject> target = lastTarget;
    // Taken anew, because the target may have moved since it entered the zone.
    hitPosition = target->transform().position();
    // The mark is set before any hit is dealt, so it is in place by the time the target dies.
    if (const auto entity = target->GetComponent<HitEntity>(); entity && Kills(*entity))
        entity->KilledByAbillity = WeaponNameList::SuperKick;
    // The human and NPC branches come before the general one, since they deal damage and handle
    // the ragdoll themselves.
    if (const auto human = target->GetComponent<CharacterController::Human>()) {
        KickHuman(*human);
        return;
    }
    if (const auto npc = target->GetComponent<Enemy::HumanoidStatusNPC>()) {
        KickNpc(*npc);
        return;
    }
    Ref<Rigidbody> pushed;
    float multiplier = 0.0f;
    if (PushTargetOf(*target, pushed, multiplier) && pushed)
        Push(*pushed, multiplier);
}

void SuperKick::KickHuman(CharacterController::Human& human) {
    currentMultipler = multipliers.human;
    // The first argument is true for a human who survives the kick.
    human.ReplaceOnRagdoll(!Kills(human), false);
    // The push goes to the ragdoll the body fell into; a body that found none is only hurt.
    const Ref<GameObject> ragdoll = human.gameObject().activeSelf() ? Ref<GameObject>() : human.CurrentRagdoll();
    const Ref<Rigidbody> body = ragdoll ? ragdoll->GetComponentInChildren<Rigidbody>() : Ref<Rigidbody>();
    human.OnHit(DamageType::MeleeHit, Ref<HitEntity>(player), kickDamage, hitPosition, KickDirection(), 0.0f);
    if (body)
        Push(*body, currentMultipler);
    PlaySound(static_cast<int32_t>(GlobalComponent::TypeOfSound::KickHumen));
}

void SuperKick::KickNpc(Enemy::HumanoidStatusNPC& npc) {
    using Enemy::BaseNPC;
    const Ref<HitEntity> attacker(player);
    if (npc.BaseNPC) {
        const auto& links = npc.BaseNPC->Controllers;
        // The switch is made only if the NPC has a Smart controller that is actually set;
        // otherwise it keeps the controller it has.
        const bool hasSmart = std::any_of(links.begin(), links.end(), [](const BaseNPC::NPCControllerLink& link) {
            return link.ControllerType == BaseNPC::NPCControllerType::Smart && link.Controller;
        });
        if (hasSmart) {
            Ref<Enemy::BaseControllerNPC> controller;
            npc.BaseNPC->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
            // The cast is checked, so a controller of another type is left without a target. With
            // the right one, the kicked NPC takes the player as its target.
            if (const auto smart = controller.As<Enemy::SmartHumanoidController>()) {
                smart->AddTarget(attacker, false);
                smart->InitBackToDummyLogic();
            }
        }
    }
    const float damage = DamageAfterDefence(npc);
    if (Kills(npc))
        npc.KilledByAbillity = WeaponNameList::Ability;
    if (npc.Ragdollable) {
        Ref<GameObject> ragdoll;
        // Must come before OnHit, while the health is still the value from before the blow. With
        // 50 health and 75 damage after defence, the ragdoll is told -25.
        npc.ReplaceOnRagdoll(npc.Health.Current - damage, ragdoll);
        if (npc.CurrentRagdoll()) {
            if (const Ref<Transform> hips = npc.GetRagdollHips()) {
                if (const auto body = hips->GetComponent<Rigidbody>())
                    Push(*body, multipliers.human);
            }
        }
    }
    npc.OnHit(DamageType::MeleeHit, attacker, kickDamage, hitPosition, KickDirection(), 0.0f);
    PlaySound(static_cast<int32_t>(GlobalComponent::TypeOfSound::KickHumen));
}

// Finds the body to push and its multiplier, trying the target's own rigidbody, then one in its
// parents, then a prop that has to be made dynamic first. False means that Kick has nothing left
// to push.
bool SuperKick::PushTargetOf(GameObject& target, Ref<Rigidbody>& pushed, float& multiplier) {
    if (const auto own = target.GetComponent<Rigidbody>()) {
        // The receiver has already dealt with the blow, so false keeps Kick from pushing the bone
        // a second time.
        if (KickRagdollBone(target))
            return false;
        // Stays the choice when no "hips" with a rigidbody is found on the way up, as with a plain
        // loose object.
        pushed = own;
        // A loose bone of a ragdoll: the push goes to its hips, and a body still waiting to get up dies.
        for (Ref<Transform> walk = engine::MakeRef(target.transform()); walk; walk = walk->parent()) {
            const auto body = walk->GetComponent<Rigidbody>();
            if (!body || walk->name() != "hips")
                continue;
            if (const auto wakeUper = walk->GetComponentInChildren<Enemy::RagdollWakeUper>())
                wakeUper->DeInitRagdoll(true, true);
            PlaySound(static_cast<int32_t>(GlobalComponent::TypeOfSound::KickHumen));
            pushed = body;
            break;
        }
        multiplier = multipliers.ragdoll;
        return true;
    }
    if (const auto parentBody = target.GetComponentInParent<Rigidbody>()) {
        // Has to run before currentMultipler is read below, because it sets the value for cars and
        // motorbikes.
        KickVehicle(*parentBody);
        pushed = parentBody;
        multiplier = currentMultipler;
        return true;
    }
    if (const auto prop = target.GetComponent<GlobalComponent::PseudoDynamicObject>()) {
        // The switch to a dynamic object comes first, and the rigidbody is fetched from the prop
        // afterwards. It starts with zero vectors, so its motion comes from the push.
        prop->ReplaceOnDynamic(Vector3::zero(), Vector3::zero());
        pushed = prop->OwnRigidbody();
        PlaySound(static_cast<int32_t>(GlobalComponent::TypeOfSound::KickObj));
        multiplier = multipliers.PDO;
        return true;
    }
    return false;
}

// A bone that carries a receiver takes the blow itself (and adds its own push).
bool SuperKick::KickRagdollBone(GameObject& target) {
    const auto receiver = target.GetComponent<Enemy::RagdollDamageReciever>();
    if (!receiver)
        return false;
    if (receiver->rootParent) {
        // A ragdoll that has already left the Ragdolled state has its wake-up status turned off
        // before the hit.
        if (const auto wakeUper = receiver->rootParent->GetComponentInChildren<Enemy::RagdollWakeUper>();
            wakeUper && wakeUper->CurrentState != Enemy::RagdollState::Ragdolled)
            wakeUper->SetRagdollWakeUpStatus(false);
    }
    // Bones take the fixed RagdollBoneDamage here, not kickDamage.
    receiver->OnHit(DamageType::MeleeHit, Ref<HitEntity>(player), RagdollBoneDamage, hitPosition, KickDirection(),
                    0.0f);
    PlaySound(static_cast<int32_t>(GlobalComponent::TypeOfSound::KickHumen));
    return true;
}

void SuperKick::KickVehicle(Rigidbody& body) {
    using Vehicle::VehicleType;
    const auto vehicle = body.GetComponent<Vehicle::DrivableVehicle>();
    if (vehicle && vehicle->GetVehicleType() == VehicleType::Car) {
        // Parked cars hold their wheels inactive: their brakes go too.
        for (const auto& wheel : vehicle->GetComponentsInChildren<engine::physics::WheelCollider>(true))
            wheel->brakeTorque = 0.0f;
        PlaySound(static_cast<int32_t>(GlobalComponent::TypeOfSound::KickCar));
        currentMultipler = multipliers.car;
    } else if (vehicle && vehicle->GetVehicleType() == VehicleType::Motorbike) {
        KnockRiderOff(*vehicle);
        currentMultipler = multipliers.motorcycle;
    }
    PlaySound(static_cast<int32_t>(GlobalComponent::TypeOfSound::KickCar));
}

// An NPC rider falls off for good and the motorbike, let go, flies with the push.
void SuperKick::KnockRiderOff(Vehicle::DrivableVehicle& motorbike) {
    const Ref<Vehicle::DummyDriver> rider = motorbike.DummyDriver;
    // Without a dummy driver in the saddle the motorbike keeps its constraints and simply takes
    // the push.
    if (!rider || !rider->DriverOnVehicle())
        return;
    if (const Ref<Rigidbody> body = motorbike.MainRigidbody())
        body->constraints = engine::physics::RigidbodyConstraints::None;
    motorbike.ConstraintsSetup(false);
    rider->DropRagdoll(Ref<HitEntity>(player), motorbike.transform().up(), false, false, 0.0f);
}

void SuperKick::Push(Rigidbody& r, float multiplier) {
    Vector3 force = transform().forward() * HorizontalPushForce + transform().up() * VerticalPushForce;
    // With IgnoreMass the force grows with the mass, so light and heavy bodies gain the same
    // speed. A force of 100 with multiplier 2 becomes 2000 on a mass of 10 and 16000 on a mass of
    // 80, which is 200 per unit of mass both times. Without it both get 200, and the heavy body
    // moves far less.
    force = force * ((IgnoreMass ? r.mass : 1.0f) * multiplier);
    // The push acts above the kick's point: the body takes the force and tumbles. A push that far off the
    // centre spins it well past its spin limit, which the physics applies only after it has solved the
    // step's contacts, so a body resting on the ground would dig in and be flung off; it tumbles at the
    // limit instead.
    const Vector3 arm = transform().position() + Vector3::up() - r.worldCenterOfMass();
    r.AddForce(force);
    // Only the direction of the turn comes from the arm and the force; its size is the body's own
    // limit.
    const Vector3 tumble = Vector3::Cross(arm, force).normalized() * r.maxAngularVelocity;
    // Spin the body already has is added and the sum cut back to the limit: 3 plus 7 about the
    // same axis with a limit of 7 stays 7.
    r.SetAngularVelocity(Vector3::ClampMagnitude(r.angularVelocity() + tumble, r.maxAngularVelocity));
    r.AddTorque(-transform().up());
    EndKick();
}

}  // namespace Game::Character
