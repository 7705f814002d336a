/*
 * Keeps track of which body is the player and swaps that body for a listed form, a new instance of
 * a template or the default body. The switches share one path: store health and stamina as
 * percentages, note the old body and its weapons, hide or destroy it, make the new body current,
 * carry the weapons over, run the new body's set-up and write the percentages back. The order
 * matters, because ragdolls, weapons and shares are read through the current-body fields, which
 * change partway through. The remaining methods answer questions about the current body, such as
 * what stands for it as a target and what it can see.
 */
#include "game/character/player/PlayerManager.h"
#include "game/character/transformer/Transformer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/abilities/ScanningAbility.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/body/Human.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInitializer.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerSetuperHelper.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/character/targeting/TargetManager.h"
#include "game/core/tools/PlayerSetuper.h"
#include "game/progression/items/ItemsManager.h"
#include "game/progression/items/StuffHelper.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/progression/shop/Loadout.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "game/progression/stats/CharacterStat.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/controller/WeaponManager.h"

namespace Game::Character::CharacterController {

using engine::GameObject;
using engine::Ref;

// The first manager to wake up or to be looked up is kept here; OnDestroy and ResetStatics empty
// it again.
Ref<PlayerManager> PlayerManager::instance;
const engine::StaticResetRegistrar PlayerManager::s_reset{&PlayerManager::ResetStatics};

namespace {

// The shot sounds and lights may hang under the body that goes: they return to the weapon manager first.
void ResetShotSounds() {
    if (Weapons::WeaponManager* weapons = Weapons::WeaponManager::Instance())
        weapons->ResetShootSFX();
}

// Searches the scene anew at each call and gives null when there is no camera manager, so callers
// test the result.
CameraManager* Cameras() {
    return engine::Object::FindObjectOfType<CameraManager>().Get();
}

// The body the manager answers for: its current player, else the body the interactions manager holds
// (a scene whose body is not a player's, as in tests of the bodies).
Ref<HitEntity> CurrentBody(const Ref<Player>& player) {
    if (player)
        return player;
    return PlayerInteractionsManager::CurrentPlayer();
}

}  // namespace

void PlayerManager::ResetStatics() {
    instance = nullptr;
}

PlayerManager* PlayerManager::Current() {
    // A caller may ask before Awake has run, so a lookup fills the gap. A lookup that finds
    // nothing is repeated at the next call.
    if (!instance)
        instance = engine::Object::FindObjectOfType<PlayerManager>();
    return instance.Get();
}

PlayerManager& PlayerManager::Instance() {
    PlayerManager* manager = Current();
    if (manager == nullptr)
        throw std::runtime_error("PlayerManager is not initialized");
    return *manager;
}

void PlayerManager::Awake() {
    // A second manager does not displace the registered one, though it still looks up a default
    // body for itself below.
    if (!instance)
        instance = Ref<PlayerManager>(this);
    SetDefualtPlayer();
    currentFormIndex = 0;
}

void PlayerManager::OnDestroy() {
    // Only the registered manager clears the pointer, so destroying a second one leaves the first
    // in place.
    if (instance == Ref<PlayerManager>(this))
        instance = nullptr;
}

// The default body ---------------------------------------------------------------------------------------

void PlayerManager::SetDefualtPlayer() {
    // The type is written with its namespace because inside this class the plain name Player means
    // the member.
    const Ref<CharacterController::Player> body =
        engine::Object::FindObjectOfType<CharacterController::Player>();
    // Without a body the fields keep what they held, and the methods that test Player then do
    // nothing.
    if (!body)
        return;
    Player = defaulPlayer = body;
    AnimationController = defaulAnimationController =
        body->GetComponent<CharacterController::AnimationController>();
    WeaponController = defaultWeaponController = body->GetComponent<Weapons::WeaponController>();
    CurrentStuffHelper = defaultStuffHelper = body->GetComponentInChildren<Items::StuffHelper>(true);
    defaultPlayerInstance = currPlayerInstance = Ref<GameObject>(body->gameObject());
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current())
        interactions->SetPlayer(body);

    // Player is already set above, and it has to be: MakeRagdoll takes its template from the
    // current body. An existing ragdoll is kept when this method runs again through
    // GetDefaultHelper.
    if (!playerRagdollInstance) {
        playerRagdollInstance = MakeRagdoll();
        defaultRagdollInstance = playerRagdollInstance;
    }
    if (playerRagdollInstance)
        playerRagdollInstance->SetActive(false);

    defaultHelper = body->GetComponent<PlayerSetuperHelper>();
    // The helper's own reference wins; the search through the children is the fallback.
    // MakeCurrent follows the same rule for the other bodies.
    ScanningAbilityScript = defaultHelper && defaultHelper->ScanningAbilityScript
                                ? defaultHelper->ScanningAbilityScript
                                : body->GetComponentInChildren<ScanningAbility>(true);
    // One initialiser runs at most: the one the helper names, else the one on the body itself.
    if (defaultHelper && defaultHelper->Initializer)
        defaultHelper->Initializer->Initialaize();
    else if (const Ref<PlayerInitializer> initializer = body->GetComponent<PlayerInitializer>())
        initializer->Initialaize();
    // Remembered because FollowCameraModeOf may overwrite the start mode for another body;
    // ResetPlayer puts this one back.
    if (const CameraManager* cameras = Cameras())
        defaulCameraMode = cameras->ActivateModeOnStart;
}

Ref<PlayerSetuperHelper> PlayerManager::GetDefaultHelper() {
    // Asking for the helper can run the whole default set-up, which also makes the found body
    // current and initialises it. The result is still null when that body has no helper.
    if (!defaultHelper)
        SetDefualtPlayer();
    return defaultHelper;
}

void PlayerManager::MakeCurrent(const PlayerSetuperHelper& helper) {
    // Only the references change here. Weapons, ragdoll, shares and the form index are left to the
    // calling switch, which needs the old values saved before this point.
    currPlayerInstance = Ref<GameObject>(helper.gameObject());
    Player = helper.PlayerScript ? helper.PlayerScript : helper.GetComponent<CharacterController::Player>();
    WeaponController =
        helper.WeaponController ? helper.WeaponController : helper.GetComponent<Weapons::WeaponController>();
    AnimationController = helper.AnimationController
                              ? helper.AnimationController
                              : helper.GetComponent<CharacterController::AnimationController>();
    CurrentStuffHelper = helper.GetComponentInChildren<Items::StuffHelper>(true);
    ScanningAbilityScript = helper.ScanningAbilityScript ? helper.ScanningAbilityScript
                                                         : helper.GetComponentInChildren<ScanningAbility>(true);
    // Told last, once Player already points at the new body.
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current())
        interactions->SetPlayer(Player);
}

bool PlayerManager::OnPowerUpBody() const {
    // True after SwitchPlayer, false after SwitchTransformer or ResetPlayer, and false while there
    // is no body.
    return currPlayerInstance && currPlayerInstance != defaultPlayerInstance && !IsForm(currPlayerInstance);
}

// Switching --------------------------------------------------------------------------------------------

void PlayerManager::SwitchTransformer(int32_t formIndex) {
    if (formIndex == currentFormIndex)
        return;
    // A form outside the list is a caller's mistake; the player keeps the body it has.
    if (formIndex < 0 || static_cast<size_t>(formIndex) >= TransformersForms.size() ||
        !TransformersForms[formIndex]) {
        // With three filled forms, 0 to 2 pass, while -1 and 3 end here. The range tests stand
        // before the list access, so an index outside the list is never used to read it.
        engine::Log::Error("PlayerManager: no transformer form " + std::to_string(formIndex));
        return;
    }
    // Player is filled together with currPlayerInstance, which is used below without a test of its
    // own.
    if (!Player)
        return;
    const Ref<PlayerSetuperHelper> form = TransformersForms[static_cast<size_t>(formIndex)];
    // Vehicles come with vehicle entry: until then the health carried is always the body's own.
    CarryShares();

    // Both are copies of the references: MakeCurrent overwrites the fields, and CopyWeapons still
    // needs the old controller afterwards.
    const Ref<GameObject> old = currPlayerInstance;
    const Ref<Weapons::WeaponController> oldWeapons = WeaponController;
    // Mid-sequence or in its car form, the old form first stands as a robot again where it is.
    if (const Ref<Transformer> transformer = old->GetComponent<Transformer>())
        transformer->ForcedResetToRobotForm();
    // Read after the reset to robot form, so the new form takes the place where the old one ended
    // up.
    const engine::Vector3 position = old->transform().position();
    const engine::Quaternion rotation = old->transform().rotation();
    // The old body is hidden before the new one is shown, so the two are not active together.
    old->SetActive(false);
    GameObject& body = form->gameObject();
    body.SetActive(true);
    body.transform().SetPosition(position);
    body.transform().SetRotation(rotation);
    // Has to precede ReplaceRagdoll, which would otherwise copy the ragdoll of the body just left.
    MakeCurrent(*form);
    ReplaceRagdoll();
    SetUpBody(form);
    // Comes after the set-up because it ends by choosing the slot the old body had in hand; the
    // set-up would put the fists back.
    CopyWeapons(oldWeapons, WeaponController);
    // The offset is in world axes, as OnPlayerSignline adds it to a world position, and is turned
    // into the body's own axes here. For a body turned only about the upright axis, an offset
    // straight up comes out unchanged.
    if (TargetManager* targets = TargetManager::Instance(); targets != nullptr && Player)
        targets->HumanoidWeaponHoldPosition =
            Player->transform().InverseTransformDirection(Player->NPCShootVectorOffset());
    currentFormIndex = formIndex;
    // Written after the initialiser has run, so the carried shares have the last word on health
    // and stamina.
    ApplyShares();
}

void PlayerManager::SwitchPlayer(const Ref<GameObject>& newPlayerPrefab) {
    // Tested before anything is stored or retired, so a refused template leaves the current body
    // as it was.
    if (!newPlayerPrefab || !newPlayerPrefab->GetComponent<PlayerSetuperHelper>()) {
        engine::Log::Error(
            "PlayerManager: a body template without a PlayerSetuperHelper cannot be switched to");
        return;
    }
    // The new body goes on from the old one's shares of health and stamina, as a form does: a change of
    // body heals nothing.
    CarryShares();
    const Ref<GameObject> old = currPlayerInstance;
    // Unlike a form switch, this works with no body yet: the new one then appears at the origin
    // without rotation.
    const engine::Vector3 position = old ? old->transform().position() : engine::Vector3::zero();
    const engine::Quaternion rotation = old ? old->transform().rotation() : engine::Quaternion::identity();
    // Read while the field still belongs to the old body; with no controller it is slot 0, the
    // fists.
    const int32_t inHand = WeaponController ? WeaponController->GetCurrentSlot() : 0;
    if (old)
        RetireBody(old);

    const Ref<GameObject> body = engine::Object::Instantiate(newPlayerPrefab, position, rotation);
    MakeCurrent(*body->GetComponent<PlayerSetuperHelper>());
    MoveLoadoutWeapons(defaultWeaponController, WeaponController, defaultWeaponController);
    // The default body's ragdoll is only hidden, because ResetPlayer takes it back into use. One
    // made for another body is destroyed.
    if (playerRagdollInstance && playerRagdollInstance != defaultRagdollInstance)
        engine::Object::Destroy(playerRagdollInstance);
    else if (playerRagdollInstance)
        playerRagdollInstance->SetActive(false);
    playerRagdollInstance = MakeRagdoll();
    if (playerRagdollInstance)
        playerRagdollInstance->SetActive(false);
    SetUpBody(body->GetComponent<PlayerSetuperHelper>());
    // The new body's set-up takes the fists in hand; the player goes on with the weapon held before.
    if (WeaponController)
        WeaponController->ChooseSlot(inHand);
    ApplyShares();
}

bool PlayerManager::IsForm(const Ref<GameObject>& body) const {
    // Compares the objects themselves, so a fresh instance of a template is not a form however
    // alike it looks. Empty list entries are skipped.
    return std::any_of(TransformersForms.begin(), TransformersForms.end(),
                       [&body](const Ref<PlayerSetuperHelper>& form) {
                           return form && Ref<GameObject>(form->gameObject()) == body;
                       });
}

int32_t PlayerManager::DefaultFormIndex() const {
    for (size_t i = 0; i < TransformersForms.size(); ++i) {
        // Takes the first match. For a list of A, an empty entry and B, with B as the default
        // body, the result is 2, since empty entries still count as places.
        if (TransformersForms[i] && Ref<GameObject>(TransformersForms[i]->gameObject()) == defaultPlayerInstance)
            return static_cast<int32_t>(i);
    }
    return 0;
}

// The default body and the forms wait to be switched to again; only a power-up body goes for good.
void PlayerManager::RetireBody(const Ref<GameObject>& body) const {
    ResetShotSounds();
    if (body == defaultPlayerInstance || IsForm(body))
        body->SetActive(false);
    else
        engine::Object::Destroy(body);
}

void PlayerManager::ResetPlayer() {
    // With no default body, or already on it, nothing happens, not even to the stored shares or
    // the camera.
    if (!defaultPlayerInstance || currPlayerInstance == defaultPlayerInstance)
        return;
    // Must run while Player is still the body being left; further down it becomes the default one.
    CarryShares();
    const Ref<GameObject> old = currPlayerInstance;
    const Ref<Weapons::WeaponController> oldWeapons = WeaponController;
    const int32_t inHand = oldWeapons ? oldWeapons->GetCurrentSlot() : 0;
    defaultPlayerInstance->transform().SetPosition(old->transform().position());
    // Takes over the facing direction only, where the other switches copy the full rotation.
    defaultPlayerInstance->transform().SetForward(old->transform().forward());
    // The body being left both gives the weapons and decides which slots move. This has to happen
    // before RetireBody, which may destroy that body together with its controller.
    MoveLoadoutWeapons(oldWeapons, defaultWeaponController, oldWeapons);
    RetireBody(old);
    defaultPlayerInstance->SetActive(true);
    // Looked up rather than set to 0, because the default body may stand anywhere in the list.
    currentFormIndex = DefaultFormIndex();
    currPlayerInstance = defaultPlayerInstance;
    Player = defaulPlayer;
    WeaponController = defaultWeaponController;
    AnimationController = defaulAnimationController;
    CurrentStuffHelper = defaultStuffHelper;
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current())
        interactions->SetPlayer(Player);
    if (playerRagdollInstance && playerRagdollInstance != defaultRagdollInstance)
        engine::Object::Destroy(playerRagdollInstance);
    // Player is the default body again by now, so a ragdoll made here is the right one to keep as
    // the default.
    if (!defaultRagdollInstance)
        defaultRagdollInstance = MakeRagdoll();
    playerRagdollInstance = defaultRagdollInstance;
    if (playerRagdollInstance)
        playerRagdollInstance->SetActive(false);
    if (!defaultHelper)
        return;
    Tools::PlayerSetuper::SetUpManagers(*defaultHelper, nullptr);
    Tools::PlayerSetuper::SetUpUI(*defaultHelper, *defaultHelper, nullptr);
    if (defaultHelper->Initializer)
        defaultHelper->Initializer->Initialaize();
    // Chosen again because the initialiser runs after MoveLoadoutWeapons made its own choice.
    if (WeaponController)
        WeaponController->ChooseSlot(inHand);
    ApplyShares();
    if (CameraManager* cameras = Cameras()) {
        // Assigned before the reset, as in FollowCameraModeOf, so that the reset meets the mode
        // meant for this body.
        cameras->ActivateModeOnStart = defaulCameraMode;
        cameras->ResetCameraMode();
    }
}

void PlayerManager::SetUpBody(const Ref<PlayerSetuperHelper>& helper) {
    if (!helper)
        return;
    // Managers first, then UI, initialiser and camera. ResetPlayer repeats the first three steps
    // itself, since it restores the remembered camera mode instead of following the helper's.
    Tools::PlayerSetuper::SetUpManagers(*helper, nullptr);
    // The UI step needs the default body's helper as well; without one it is left out and the rest
    // goes on.
    if (defaultHelper)
        Tools::PlayerSetuper::SetUpUI(*helper, *defaultHelper, nullptr);
    if (helper->Initializer)
        helper->Initializer->Initialaize();
    FollowCameraModeOf(*helper);
}

void PlayerManager::FollowCameraModeOf(const PlayerSetuperHelper& helper) {
    CameraManager* cameras = Cameras();
    if (cameras == nullptr)
        return;
    // A start mode that already has the wanted type is kept; the lookup is made only when it is
    // missing or of another type.
    if (!cameras->ActivateModeOnStart || cameras->ActivateModeOnStart->Type() != helper.CameraModeType)
        cameras->ActivateModeOnStart = cameras->GetCameraModeByType(helper.CameraModeType);
    cameras->ResetCameraMode();
}

void PlayerManager::CopyWeapons(const Ref<Weapons::WeaponController>& from,
                                const Ref<Weapons::WeaponController>& to) {
    if (!from || !to)
        return;
    // Suppose the old body holds A in slot 1, B in slot 2 and nothing in slot 3, and the new one
    // holds A, C and D. Slot 1 is kept, slot 2 gets the loadout's item and slot 3 is emptied.
    const auto slotCount = static_cast<int32_t>(from->WeaponSet.Slots.size());
    for (int32_t i = 1; i < slotCount; ++i) {
        const Weapons::WeaponSlot& old = from->WeaponSet.Slots[static_cast<size_t>(i)];
        // The slot to compare is found by type, while equipping and emptying go by index i. This
        // relies on both sets listing their slot types in the same order.
        const Weapons::WeaponSlot* matching = to->WeaponSet.GetFirstSlotOfType(old.WeaponSlotType);
        const bool newHolds = matching != nullptr && matching->WeaponPrefab;
        if (!old.WeaponPrefab) {
            // A form must not bring a weapon into a slot the player had empty.
            if (newHolds)
                to->UnEquipWeapon(i);
            continue;
        }
        // Compared by name, so two different prefabs of one weapon count as the same and the new
        // body keeps its own.
        if (newHolds && matching->WeaponPrefab->WeaponNameInList == old.WeaponPrefab->WeaponNameInList)
            continue;
        // Without a loadout item the slot stays as it is.
        if (const Ref<Shop::GameItemWeapon> item = LoadoutItem(i))
            to->EquipWeapon(*item, i, false);
    }
    // Done once the slots have their final contents, so the chosen slot shows the weapon that
    // belongs there.
    to->ChooseSlot(from->GetCurrentSlot());
}

Ref<Shop::GameItemWeapon> PlayerManager::LoadoutItem(int32_t slotIndex) {
    const auto& weapons = Shop::PlayerStoreProfile::CurrentLoadout.Weapons;
    const auto found = weapons.find(Shop::Loadout::KeyFromWeaponSlot(slotIndex));
    // A missing entry and an id of 0 both mean that the slot has no weapon.
    if (found == weapons.end() || found->second == 0)
        return nullptr;
    const Ref<Shop::GameItem> item = Items::ItemsManager::GetItem(found->second);
    return item ? item.As<Shop::GameItemWeapon>() : Ref<Shop::GameItemWeapon>();
}

void PlayerManager::MoveLoadoutWeapons(const Ref<Weapons::WeaponController>& from,
                                       const Ref<Weapons::WeaponController>& to,
                                       const Ref<Weapons::WeaponController>& templatesOf) {
    if (!from || !to || !templatesOf)
        return;
    // Read before the slots are emptied: emptying the slot in hand takes the fists.
    const int32_t inHand = from->GetCurrentSlot();
    // Slot 0, the fists, is passed over. If `templatesOf` has four slots with 1 and 3 filled,
    // those two are moved and slot 2 is left alone on both bodies.
    const auto slotCount = static_cast<int32_t>(templatesOf->WeaponSet.Slots.size());
    for (int32_t i = 1; i < slotCount; ++i) {
        if (!templatesOf->WeaponSet.Slots[static_cast<size_t>(i)].WeaponPrefab)
            continue;
        // Emptying a slot clears its loadout entry: the item is looked up first.
        const Ref<Shop::GameItemWeapon> item = LoadoutItem(i);
        from->UnEquipWeapon(i);
        // The receiving slot is emptied even when no item was found, so it then ends empty on both
        // bodies.
        to->UnEquipWeapon(i);
        if (item)
            to->EquipWeapon(*item, i, false);
    }
    to->ChooseSlot(inHand);
}

// Health and stamina shares ------------------------------------------------------------------------------

void PlayerManager::ChangeGlobalPlayerHealthPercent(const Stats::CharacterStat& health) {
    // 50 of 200 is stored as 25. A maximum of 0 gives 0 instead of a division by zero.
    globalPlayerHealthPercent = health.Max > 0.0f ? health.Current / health.Max * 100.0f : 0.0f;
}

void PlayerManager::ChangeGlobalPlayerStaminaPercent(const Stats::CharacterStat& stamina) {
    globalPlayerStaminaPercent = stamina.Max > 0.0f ? stamina.Current / stamina.Max * 100.0f : 0.0f;
}

void PlayerManager::SetCurrentHealthByGlobalPercent(Stats::CharacterStat& health) const {
    // A stored 25 gives a body with a maximum of 80 a health of 20. The clamp matters when the old
    // value exceeded its maximum: 240 of 200 is stored as 120, which would give 96 and is cut to
    // 80.
    health.Set(engine::Mathf::Clamp(globalPlayerHealthPercent * health.Max / 100.0f, 0.0f, health.Max));
}

void PlayerManager::SetCurrentStaminaByGlobalPercent(Stats::CharacterStat& stamina) const {
    stamina.Set(engine::Mathf::Clamp(globalPlayerStaminaPercent * stamina.Max / 100.0f, 0.0f, stamina.Max));
}

void PlayerManager::CarryShares() {
    // Without a player the shares stored last remain, at first 100 each.
    if (!Player)
        return;
    ChangeGlobalPlayerHealthPercent(Player->Health);
    ChangeGlobalPlayerStaminaPercent(Player->stats.stamina);
}

void PlayerManager::ApplyShares() {
    if (!Player)
        return;
    // Player is the new body here: each switch changes it between CarryShares and this call.
    SetCurrentHealthByGlobalPercent(Player->Health);
    SetCurrentStaminaByGlobalPercent(Player->stats.stamina);
}

// Ragdolls and targets -----------------------------------------------------------------------------------

Ref<GameObject> PlayerManager::MakeRagdoll() const {
    const Ref<HitEntity> current = CurrentBody(Player);
    const Ref<Human> body = current ? current.As<Human>() : Ref<Human>();
    // A body that is not a Human, or has no ragdoll template, gives null. That is an ordinary
    // result, and callers test it before hiding the ragdoll.
    if (!body || !body->Ragdoll)
        return nullptr;
    // A large form lies as a ragdoll of its own size.
    const Ref<GameObject> ragdoll = engine::Object::Instantiate(body->Ragdoll);
    // The body's scale with its parents' included becomes the ragdoll's own: a body scaled 1.5
    // under a parent scaled 2 gives 3. The copy is handed back as instantiated, and each caller
    // hides it.
    ragdoll->transform().SetLocalScale(body->transform().lossyScale());
    return ragdoll;
}

void PlayerManager::ReplaceRagdoll() {
    if (playerRagdollInstance && playerRagdollInstance != defaultRagdollInstance)
        engine::Object::Destroy(playerRagdollInstance);
    else if (playerRagdollInstance)
        playerRagdollInstance->SetActive(false);
    // May leave null when the new body has no template; PlayerRagdoll then tries again when asked.
    playerRagdollInstance = MakeRagdoll();
    if (playerRagdollInstance)
        playerRagdollInstance->SetActive(false);
}

Ref<GameObject> PlayerManager::PlayerRagdoll() {
    // An existing ragdoll is returned as it stands, shown or hidden; only a newly made one is
    // hidden here.
    if (playerRagdollInstance)
        return playerRagdollInstance;
    playerRagdollInstance = MakeRagdoll();
    if (playerRagdollInstance)
        playerRagdollInstance->SetActive(false);
    return playerRagdollInstance;
}

Ref<HitEntity> PlayerManager::PlayerAsTarget() const {
    // The body is hidden in the vehicle it drives: the seat that stands for it there takes the hits.
    if (const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current();
        interactions && interactions->inVehicle && interactions->LastDrivableVehicle &&
        interactions->LastDrivableVehicle->CurrentDriver)
        return interactions->LastDrivableVehicle->CurrentDriver;
    const Ref<HitEntity> body = CurrentBody(Player);
    const Ref<Human> human = body ? body.As<Human>() : Ref<Human>();
    // Asks the body for the ragdoll it lies as. playerRagdollInstance would not do, since it also
    // exists, hidden, while the body stands.
    if (human && human->CurrentRagdoll()) {
        if (const Ref<Enemy::RagdollStatus> status =
                human->CurrentRagdoll()->GetComponentInChildren<Enemy::RagdollStatus>(true))
            return status;
    }
    // Also reached when the ragdoll carries no status; null when there is no current body at all.
    return body;
}

bool PlayerManager::IsGettingInOrOut() const {
    return AnimationController && AnimationController->IsGettingInOrOut();
}

bool PlayerManager::OnPlayerSignline(const engine::Transform& target) const {
    const Ref<HitEntity> player = CurrentBody(Player);
    if (!player)
        return false;
    // Runs between the two transform positions, with no aim offsets and no length limit, unlike
    // the overload below. Trigger colliders do not block the view.
    return !engine::physics::Physics::Linecast(player->transform().position(), target.position(),
                                               PlayerSignlineMask,
                                               engine::physics::QueryTriggerInteraction::Ignore);
}

bool PlayerManager::OnPlayerSignline(const HitEntity& target, float maxDistance) const {
    const Ref<HitEntity> player = CurrentBody(Player);
    if (!player)
        return false;
    // Both ends are raised to the aim points, so low cover between the two positions need not hide
    // the target.
    const engine::Vector3 from = player->transform().position() + player->NPCShootVectorOffset();
    const engine::Vector3 to = target.transform().position() + target.NPCShootVectorOffset();
    const engine::Vector3 towards = to - from;
    const float distance = towards.magnitude();
    // Points that coincide have no direction to cast along, and dividing by the distance would
    // fail; they count as seen.
    if (distance <= 0.0f)
        return true;
    // Only the first stretch is tested: with a distance of 80 and a limit of 50, an obstacle at 60
    // does not count. A true result therefore does not mean that the target is within
    // `maxDistance`.
    return !engine::physics::Physics::Raycast(from, towards / distance, std::min(distance, maxDistance),
                                              PlayerSignlineMask,
                                              engine::physics::QueryTriggerInteraction::Ignore);
}

}  // namespace Game::Character::CharacterController
