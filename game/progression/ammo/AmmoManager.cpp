/*
 * Keeps track of the ammunition containers below one shared manager and adds bought stacks to
 * them. Lookups go through GetContainer, which runs Init on first use, so callers need no set-up
 * order.
 */
#include "game/progression/ammo/AmmoManager.h"

#include "engine/core/Object.h"
#include "game/character/player/PlayerManager.h"
#include "game/progression/shop/GameItemAmmo.h"
#include "game/weapons/ammo/JointAmmoContainer.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/ranged/RangedWeapon.h"

using engine::Ref;
using Game::Weapons::AmmoTypes;
using Game::Weapons::JointAmmoContainer;

Ref<AmmoManager> AmmoManager::instance;
const engine::StaticResetRegistrar AmmoManager::s_reset{&AmmoManager::ResetStatics};

void AmmoManager::ResetStatics() {
    instance = nullptr;
}

AmmoManager* AmmoManager::Instance() {
    // Searches on demand, so the manager can be found even before its Awake has run; the result is
    // null when there is none.
    if (!instance)
        instance = engine::Object::FindObjectOfType<AmmoManager>();
    return instance.Get();
}

void AmmoManager::Awake() {
    // The first manager registered stays the shared one, and a later one does not replace it.
    if (!instance)
        instance = Ref<AmmoManager>(this);
}

void AmmoManager::OnDestroy() {
    // Only the registered manager clears the link, so destroying a second one does no harm to the
    // first.
    if (instance == Ref<AmmoManager>(this))
        instance = nullptr;
}

void AmmoManager::Init() {
    if (inited)
        return;
    // Set before the containers are updated, so a nested call returns at once. Containers added
    // after this are not picked up.
    inited = true;
    ammoContainers = GetComponentsInChildren<JointAmmoContainer>(true);
    for (const Ref<JointAmmoContainer>& container : ammoContainers)
        container->UpdateAmmo();
}

Ref<JointAmmoContainer> AmmoManager::GetContainer(AmmoTypes neededType) {
    Init();
    for (const Ref<JointAmmoContainer>& container : ammoContainers) {
        if (container && container->GameItemAmmo && container->GameItemAmmo->AmmoType == neededType)
            return container;
    }
    return nullptr;
}

void AmmoManager::AddAmmo(AmmoTypes neededType) {
    if (neededType == AmmoTypes::None)
        return;
    const Ref<JointAmmoContainer> container = GetContainer(neededType);
    // GetContainer returns only containers with a GameItemAmmo, so it needs no check here. With 20
    // rounds held and 30 per stack, the new count is 50.
    if (container)
        container->SetAmmoCount(container->AmmoCount() + container->GameItemAmmo->ShopVariables.PerStackAmount);
    // The counter of the gun in hand, when it takes that kind.
    Game::Character::CharacterController::PlayerManager* players =
        Game::Character::CharacterController::PlayerManager::Current();
    const Ref<Game::Weapons::WeaponController> weapons = players ? players->WeaponController : Ref<Game::Weapons::WeaponController>();
    if (!weapons || !weapons->CurrentWeapon())
        return;
    const Ref<Game::Weapons::RangedWeapon> ranged = weapons->CurrentWeapon().As<Game::Weapons::RangedWeapon>();
    // Comes after the count has changed, so the text is refreshed from the new amount.
    if (ranged && ranged->AmmoType == neededType)
        weapons->UpdateAmmoText(*ranged);
}

void AmmoManager::UpdateAmmo(AmmoTypes neededType) {
    if (const Ref<JointAmmoContainer> container = GetContainer(neededType))
        container->UpdateAmmo();
}
