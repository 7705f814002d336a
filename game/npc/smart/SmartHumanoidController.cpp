/*
 * Keeps what a fighting NPC knows about its enemies and picks the one to fight. Sensors and hits
 * feed three lists: personal grudges, sighted targets and secondary ones. At a fixed period
 * SlowUpdate goes through them in that order, drops entries that are gone or dead, and leaves its
 * choice in enemyTarget with the squared distance beside it. Init ties the controller to a body
 * and DeInit must undo it before the next one, since the lists, timers and event subscriptions
 * belong to a single life. The sight, range and path queries at the end read that same body.
 */
#include "game/npc/smart/SmartHumanoidController.h"

#include <algorithm>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/scenes/GameManager.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/DriverStatus.h"
#include "game/npc/talking/TalkingObject.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "game/world/pickups/PickUpManager.h"

namespace Game::Enemy {

using Character::CharacterController::Player;
using Character::CharacterController::PlayerManager;
using engine::Ref;
using engine::Vector3;

namespace {

bool Contains(const std::vector<Ref<HitEntity>>& list, const Ref<HitEntity>& entity) {
    return std::find(list.begin(), list.end(), entity) != list.end();
}

// The entries left keep their order, and that order decides ties: of two equally near targets
// NearestOf takes the earlier one.
void Erase(std::vector<Ref<HitEntity>>& list, const Ref<HitEntity>& entity) {
    list.erase(std::remove(list.begin(), list.end(), entity), list.end());
}

bool IsPlayer(const Ref<HitEntity>& entity) {
    return entity && static_cast<bool>(entity.As<Player>());
}

// The player's body, or the seat that stood for it in a vehicle: either is followed into whatever stands
// for the player now once it is gone.
bool StandsForThePlayer(const Ref<HitEntity>& entity) {
    if (IsPlayer(entity))
        return true;
    // Here As is asked only of a set reference; an empty entity gives an empty seat and the answer
    // false.
    const Ref<DriverStatus> seat = entity ? entity.As<DriverStatus>() : Ref<DriverStatus>();
    return seat && seat->IsPlayer();
}

}  // namespace

// Both filters capture this and read the live status and temper, so a change of IsFCKingManiac
// counts from the next search without rebuilding them.
SmartHumanoidController::SmartHumanoidController() {
    // A grudge needs no hostility: a neutral that earned one is fought too, and only a friendly
    // faction is spared.
    personaltargetsToAttackPredicate = [this](const Ref<HitEntity>& target) {
        return target && currentStatus && RelationTo(*target) != Relations::Friendly;
    };
    targetsToAttackPredicate = [this](const Ref<HitEntity>& target) {
        if (!target || !currentStatus)
            return false;
        // A neutral in sight is left alone unless the NPC is a maniac; a hostile one is accepted
        // in both tempers.
        const Relations relation = RelationTo(*target);
        return IsFCKingManiac ? relation != Relations::Friendly : relation == Relations::Hostile;
    };
}

// Copies settings and component references only; target lists, the current body, timers and the
// path are left out, so the copy starts without a fight in progress. The source's present temper
// becomes the one that Init restores.
SmartHumanoidController::SmartHumanoidController(const SmartHumanoidController& other)
    : BaseControllerNPC(other),
      DebugLog(other.DebugLog),
      NPCActionType(other.NPCActionType),
      WalkSpeed(other.WalkSpeed),
      RunSpeed(other.RunSpeed),
      SprintDurationTime(other.SprintDurationTime),
      RangeAttackDistance(other.RangeAttackDistance),
      MeleeWeaponDistance(other.MeleeWeaponDistance),
      MeleeAttackDistance(other.MeleeAttackDistance),
      IsFCKingManiac(other.IsFCKingManiac),
      VehiclesAsTargets(other.VehiclesAsTargets),
      AnimationController(other.AnimationController),
      WeaponController(other.WeaponController),
      AutoAimTrigger(other.AutoAimTrigger),
      NavMeshAgent(other.NavMeshAgent),
      templateIsManiac(other.IsFCKingManiac) {
    // Built anew rather than copied: a copied filter would still hold the source's this and judge
    // targets by the source's faction and temper.
    personaltargetsToAttackPredicate = [this](const Ref<HitEntity>& target) {
        return target && currentStatus && RelationTo(*target) != Relations::Friendly;
    };
    targetsToAttackPredicate = [this](const Ref<HitEntity>& target) {
        if (!target || !currentStatus)
            return false;
        const Relations relation = RelationTo(*target);
        return IsFCKingManiac ? relation != Relations::Friendly : relation == Relations::Hostile;
    };
}

// Reads currentStatus without a check, so callers test it first, as both filters and the two Add
// methods do.
Relations SmartHumanoidController::RelationTo(const HitEntity& target) const {
    return FactionsManager::Instance().GetRelations(currentStatus->Faction, target.Faction);
}

// The timer is made on the first physics step, because its callback captures this and so must
// belong to this very instance. It runs SlowUpdate once per SlowUpdatePeriod, not on each step.
void SmartHumanoidController::FixedUpdate() {
    if (!slowUpdateProc)
        slowUpdateProc.emplace([this] { SlowUpdate(); }, SlowUpdatePeriod);
    slowUpdateProc->ProceedOnFixedUpdate();
}

// Needs a non-null NPC. The base is initialised first and, in DeInit, released last, so the steps
// between run with the base still attached.
void SmartHumanoidController::Init(const Ref<BaseNPC>& controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    // A pooled instance starts with its template's temper, whatever its last life did to it.
    IsFCKingManiac = templateIsManiac;
    // The body's own links override the template's action type and sprint time; without links the
    // present values stay.
    if (controlledNPC->SpecificNpcLinks) {
        NPCActionType = controlledNPC->SpecificNpcLinks->SmartActionType;
        SprintDurationTime = controlledNPC->SpecificNpcLinks->SmartSprintTime;
    }
    currentStatus = controlledNPC->StatusNpc;
    if (currentStatus) {
        // DeInit removes these same two handlers. Left in place, a pooled controller would go on
        // reacting to hits on a body it no longer drives.
        currentStatus->OnHitEvent.Add(Ref<SmartHumanoidController>(this), &SmartHumanoidController::AggroOnHitEvent);
        currentStatus->DiedEvent.Add(Ref<SmartHumanoidController>(this), &SmartHumanoidController::DropGunOnDeath);
    }
    rootTransform = engine::MakeRef(controlledNPC->transform());
    if (AnimationController)
        AnimationController->Init(controlledNPC);
    if (WeaponController)
        WeaponController->Init(controlledNPC);
    attackDistance = MeleeAttackDistance;
    SwitchOnComfortWeapon(RangeAttackDistance);
    if (AutoAimTrigger)
        AutoAimTrigger->SetEnabled(true);
    if (NavMeshAgent)
        NavMeshAgent->SetEnabled(true);
    if (WeaponController) {
        // With several ranged weapons the last in the list sets the distance: 20 followed by 35
        // leaves 35. Without one, RangeAttackDistance keeps its value.
        for (const Ref<Weapons::Weapon>& weapon : WeaponController->Weapons) {
            if (const Ref<Weapons::RangedWeapon> ranged = weapon ? weapon.As<Weapons::RangedWeapon>()
                                                                 : Ref<Weapons::RangedWeapon>())
                RangeAttackDistance = ranged->RangedFireDistanceNPC;
        }
    }
    // The layer's index becomes a one-bit mask: index 9 gives 512. A negative index must not reach
    // the shift, which is undefined for it.
    const int layer = engine::LayerMask::NameToLayer("BigDynamic");
    // Without the layer nothing is taken out of the sight mask.
    bigDynamicLM = layer >= 0 ? 1 << layer : 0;
}

void SmartHumanoidController::DeInit() {
    // This handler exists only if InitBackToDummyLogic ran, which changeOnDummy records. So the
    // flag is read before it is cleared below, and the handlers are removed while currentStatus
    // still points at the body.
    if (changeOnDummy && currentStatus)
        currentStatus->OnHitEvent.Remove(Ref<SmartHumanoidController>(this), &SmartHumanoidController::ResetSearchTimer);
    BackToTargetSearching = 0.0f;
    changeOnDummy = false;
    if (currentStatus) {
        currentStatus->OnHitEvent.Remove(Ref<SmartHumanoidController>(this), &SmartHumanoidController::AggroOnHitEvent);
        currentStatus->DiedEvent.Remove(Ref<SmartHumanoidController>(this), &SmartHumanoidController::DropGunOnDeath);
    }
    previousAim = false;
    currentStatus = nullptr;
    rootTransform = nullptr;
    stashedMoveVector = Vector3::zero();
    evadeTimer = 0.0f;
    // A contact felt after the last movement step must not block the next NPC drawn with this controller.
    DropSensorStatus();
    personalTargets.clear();
    targetInSightSensor.clear();
    secondaryTargetInSightSensor.clear();
    enemyTarget = nullptr;
    // Infinity stands for no target, the same value a search without a result leaves.
    rangeToNearestTarget = std::numeric_limits<float>::infinity();
    currentActionState = ActionState::None;
    SearchingStartTime = 0.0f;
    if (AnimationController)
        AnimationController->DeInit();
    if (WeaponController)
        WeaponController->DeInit();
    if (AutoAimTrigger)
        AutoAimTrigger->SetEnabled(false);
    if (NavMeshAgent) {
        NavMeshAgent->SetEnabled(false);
    }
    path.ClearCorners();
    BaseControllerNPC::DeInit();
}

// Target lists -----------------------------------------------------------------------------------------

void SmartHumanoidController::AddTarget(const Ref<HitEntity>& newTarget, bool toSecondary) {
    // Refuses friends, the NPC itself and whatever hangs under its own root. A target is held once
    // per list, but may be in the sighted and the secondary list at once.
    if (!IsInited() || !newTarget || !currentStatus)
        return;
    if (RelationTo(*newTarget) == Relations::Friendly || newTarget == Ref<HitEntity>(currentStatus))
        return;
    if (rootTransform && newTarget->transform().IsChildOf(*rootTransform))
        return;
    std::vector<Ref<HitEntity>>& list = toSecondary ? secondaryTargetInSightSensor : targetInSightSensor;
    if (!Contains(list, newTarget))
        list.push_back(newTarget);
}

void SmartHumanoidController::AddPersonalTarget(const Ref<HitEntity>& newTarget) {
    if (!IsInited() || !newTarget || !currentStatus)
        return;
    if (RelationTo(*newTarget) == Relations::Friendly)
        return;
    if (!Contains(personalTargets, newTarget))
        personalTargets.push_back(newTarget);
    // The target also joins the sighted list. For a neutral that alone would not start a fight, as
    // the sighted filter turns neutrals down unless the NPC is a maniac; the personal entry is
    // what does it.
    AddTarget(newTarget, false);
}

// Personal targets are not touched: one that hit the NPC stays wanted after leaving its sensor.
void SmartHumanoidController::RemoveTarget(const Ref<HitEntity>& oldTarget, bool fromSighnLine) {
    if (!IsInited())
        return;
    // Walking out of sight never loses the player.
    if (fromSighnLine && IsPlayer(oldTarget))
        return;
    // While the NPC is in RunOut the sighted list loses nothing here; the secondary list is
    // trimmed in every state.
    if (currentActionState != ActionState::RunOut)
        Erase(targetInSightSensor, oldTarget);
    Erase(secondaryTargetInSightSensor, oldTarget);
}

// Changes the lists themselves, which is why a search must walk over copies of them.
void SmartHumanoidController::RemoveFromAllLists(const Ref<HitEntity>& target) {
    Erase(personalTargets, target);
    Erase(targetInSightSensor, target);
    Erase(secondaryTargetInSightSensor, target);
}

void SmartHumanoidController::InitBackToDummyLogic() {
    // The flag keeps a second call from adding the handler twice or restarting the countdown.
    if (!IsInited() || changeOnDummy)
        return;
    if (currentStatus)
        currentStatus->OnHitEvent.Add(Ref<SmartHumanoidController>(this), &SmartHumanoidController::ResetSearchTimer);
    changeOnDummy = true;
    BackToTargetSearching = BackToTargetSearchingTime;
}

void SmartHumanoidController::ResetSearchTimer(Ref<HitEntity> /*disturber*/) {
    BackToTargetSearching = BackToTargetSearchingTime;
}

// An empty or friendly disturber is turned away by AddPersonalTarget, so friendly fire starts no
// grudge.
void SmartHumanoidController::AggroOnHitEvent(Ref<HitEntity> disturber) {
    AddPersonalTarget(disturber);
}

void SmartHumanoidController::DropGunOnDeath() {
    if (!currentStatus || !rootTransform)
        return;
    // One unit to the left of the body, so the pickup does not lie inside it.
    const Vector3 point = rootTransform->position() - rootTransform->right();
    const auto* game = Managers::GameManager::Instance();
    const bool transformersGame = game && game->IsTransformersGame;
    // A robot of the transformers game leaves energy, which pickups do not offer yet.
    if (transformersGame || !WeaponController)
        return;
    auto& pickups = GlobalComponent::PickUpManager::Instance();
    // Only a ranged weapon in hand leaves bullets, of its own ammo type; a melee weapon or empty
    // hands leave nothing.
    if (const auto ranged = WeaponController->CurrentWeapon()
                                ? WeaponController->CurrentWeapon().As<Weapons::RangedWeapon>()
                                : Ref<Weapons::RangedWeapon>())
        pickups.GenerateBulletsOnPoint(point, ranged->AmmoType);
}

// Target choice ----------------------------------------------------------------------------------------

void SmartHumanoidController::SlowUpdate() {
    if (!IsInited())
        return;
    // The choice is made afresh each time, so enemyTarget becomes empty as soon as no list yields
    // anyone.
    enemyTarget = FindNearesEnemyTarget(rangeToNearestTarget);
}

// Expects an empty scratch and, in list, a copy, since both removal and offerPlayer alter the
// member lists. A player offered here goes to those lists, not to scratch, so this pass does not
// weigh it. minRange is lowered only together with a found target.
Ref<HitEntity> SmartHumanoidController::NearestOf(const std::vector<Ref<HitEntity>>& list,
                                                  std::vector<Ref<HitEntity>>& scratch, const Predicate& filter,
                                                  const std::function<void(const Ref<HitEntity>&)>& offerPlayer,
                                                  float& minRange) {
    for (const Ref<HitEntity>& entry : list) {
        // Empty references skip the filter on purpose: the loop below has to meet them to clear
        // them out of the lists.
        if (!entry || filter(entry))
            scratch.push_back(entry);
    }
    Ref<HitEntity> nearest;
    PlayerManager* players = PlayerManager::Current();
    for (const Ref<HitEntity>& entry : scratch) {
        if (!entry) {
            RemoveFromAllLists(entry);
            continue;
        }
        if (!entry->isActiveAndEnabled()) {
            // The player is followed into whatever stands for it now: the seat of the vehicle it got into,
            // the body again once it got out.
            if (StandsForThePlayer(entry) && players)
                offerPlayer(players->PlayerAsTarget());
            // A player in the middle of getting in or out is inactive only for a moment and keeps
            // its place in the lists.
            if (!(IsPlayer(entry) && players && players->IsGettingInOrOut()))
                RemoveFromAllLists(entry);
        }
        if (entry->IsDead()) {
            RemoveFromAllLists(entry);
            continue;
        }
        // Distance goes to the near side of the target's bounds, not its centre. A vehicle centred
        // 6 away whose side is at 3.5 scores 12.25 and beats a man at 4, who scores 16.
        const Vector3 point = entry->MainCollider ? entry->MainCollider->ClosestPointOnBounds(transform().position())
                                                  : entry->transform().position();
        const float range = RangeToPoint(point);
        if (range < minRange) {
            minRange = range;
            nearest = entry;
        }
    }
    return nearest;
}

// The lists are ranks, not one pool: a later one is searched only when the earlier gave nobody, so
// a personal enemy at 30 is taken before a sighted one at 5. With no result minRange stays
// infinite.
Ref<HitEntity> SmartHumanoidController::FindNearesEnemyTarget(float& minRange) {
    minRange = std::numeric_limits<float>::infinity();
    if (personalTargets.empty() && targetInSightSensor.empty() && secondaryTargetInSightSensor.empty()) {
        if (DebugLog)
            engine::Log::Info("Вокруг ни души");
        return nullptr;
    }
    personalTargetsToAttack.clear();
    targetsToAttack.clear();
    secondaryTargetsToAttack.clear();
    // The passes change the lists they read: each reads a copy.
    const std::vector<Ref<HitEntity>> personal = personalTargets;
    Ref<HitEntity> result = NearestOf(personal, personalTargetsToAttack, personaltargetsToAttackPredicate,
                                      [this](const Ref<HitEntity>& body) { AddPersonalTarget(body); }, minRange);
    if (!result) {
        // Copied only now, after the personal pass, so what that pass removed or added is already
        // taken into account.
        const std::vector<Ref<HitEntity>> sighted = targetInSightSensor;
        result = NearestOf(sighted, targetsToAttack, targetsToAttackPredicate,
                           [this](const Ref<HitEntity>& body) { AddTarget(body, false); }, minRange);
    }
    if (!result) {
        const std::vector<Ref<HitEntity>> secondary = secondaryTargetInSightSensor;
        result = NearestOf(secondary, secondaryTargetsToAttack, targetsToAttackPredicate,
                           [this](const Ref<HitEntity>& body) { AddTarget(body, true); }, minRange);
    }
    // A driver in an armoured vehicle cannot be hurt from outside: the vehicle is fought instead.
    if (const Ref<DriverStatus> seat = result ? result.As<DriverStatus>() : Ref<DriverStatus>();
        seat && seat->InArmoredVehicle()) {
        // If no vehicle or no status is found, the driver stays the target. minRange still holds
        // the distance measured to the seat.
        if (const Ref<Vehicle::DrivableVehicle> vehicle = seat->gameObject().GetComponentInParent<Vehicle::DrivableVehicle>())
            if (const Ref<Vehicle::VehicleStatus> status = vehicle->GetVehicleStatus())
                result = status;
    }
    if (DebugLog)
        engine::Log::Info(result ? "Выбрал целью " + result->gameObject().name() : "Не нашел подходящей цели");
    return result;
}

// Queries ----------------------------------------------------------------------------------------------

bool SmartHumanoidController::TargetInSightLine(const HitEntity& target) const {
    if (!AnimationController || !currentStatus)
        return false;
    // Clearing the bit spares the other layers: a mask of 1536 without 512 leaves 1024.
    int mask = AnimationController->GroundLayerMask;
    // A seat is seen through the vehicle round it. The target's kind is asked only when the mask holds
    // the vehicles' layer to take out.
    if ((mask & bigDynamicLM) != 0 && (VehiclesAsTargets || dynamic_cast<const DriverStatus*>(&target)))
        mask &= ~bigDynamicLM;
    const Vector3 from = transform().position() + currentStatus->NPCShootVectorOffset();
    const Vector3 to = target.transform().position() + target.NPCShootVectorOffset();
    // The line runs between the shooting points of both bodies, not their pivots; a hit on the
    // mask means something stands between, hence the negation.
    return !engine::physics::Physics::Linecast(from, to, mask);
}

// Squared, to save the root: an offset of (3, 0, 4) gives 25, not 5, so limits compared with it
// must be squared too. Without a body it is infinite, and NearestOf then picks nobody.
float SmartHumanoidController::RangeToPoint(const Vector3& point) const {
    return rootTransform ? (point - rootTransform->position()).sqrMagnitude() : std::numeric_limits<float>::infinity();
}

bool SmartHumanoidController::CalculatePathToPoint(const Vector3& toPoint) {
    path.ClearCorners();
    // Off the mesh the agent answers no path and leaves this one empty.
    if (!NavMeshAgent)
        return false;
    NavMeshAgent->CalculatePath(toPoint, path);
    // Success is any status but PathInvalid. The corners stay in the path member until the next
    // call or DeInit clears them.
    return path.status() != engine::nav::NavMeshPathStatus::PathInvalid;
}

// Also switches movement to following the path at running speed, whatever speed was set before.
void SmartHumanoidController::SetNavMeshPath(const engine::nav::NavMeshPath& newPath) {
    if (NavMeshAgent)
        NavMeshAgent->SetPath(newPath);
    moveToDestination = true;
    moveSpeed = RunSpeed;
}

void SmartHumanoidController::Say(TalkingObject::PhraseType phrase) const {
    if (CurrentControlledNpc)
        CurrentControlledNpc->TryTalk(phrase);
}

}  // namespace Game::Enemy
