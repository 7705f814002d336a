/*
 * Sorts the pickup templates in Awake and from then on answers a request by finding the matching
 * template and handing it to Place. Place takes an object from the pool and keeps two records:
 * dropedPickup lists the pickups lying out, oldest first, and takedPickup holds those taken or
 * sent back to make room. A pickup leaves the taken set when its pooled object is placed again.
 */
#include "game/world/pickups/PickUpManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "game/core/pool/PoolManager.h"
#include "game/world/pickups/BulletsPickup.h"
#include "game/world/pickups/HealthPickup.h"
#include "game/world/pickups/PickUp.h"

namespace Game::GlobalComponent {

using engine::GameObject;
using engine::Ref;

namespace {

const char* NameOf(PickUpManager::HealthPackType type) {
    switch (type) {
        case PickUpManager::HealthPackType::Random:
            return "Random";
        case PickUpManager::HealthPackType::Small:
            return "Small";
        case PickUpManager::HealthPackType::Medium:
            return "Medium";
        case PickUpManager::HealthPackType::Large:
            return "Large";
    }
    return "Unknown";
}

}  // namespace

Ref<PickUpManager> PickUpManager::instance;
const engine::StaticResetRegistrar PickUpManager::s_reset{&PickUpManager::ResetStatics};

void PickUpManager::ResetStatics() {
    instance = nullptr;
}

PickUpManager& PickUpManager::Instance() {
    // AddComponent has to run Awake before it returns, since Awake is what sets the reference
    // dereferenced below.
    if (!instance)
        GameObject::Create("PickUpManager")->AddComponent<PickUpManager>();
    return *instance;
}

void PickUpManager::Awake() {
    instance = Ref<PickUpManager>(this);
    FileTemplates();
}

void PickUpManager::OnDestroy() {
    if (instance == Ref<PickUpManager>(this))
        instance = nullptr;
}

void PickUpManager::FileTemplates() {
    for (const Ref<GameObject>& prefab : Pickups) {
        if (!prefab)
            continue;
        // A prefab is filed under the first kind it matches; one with neither component is left
        // out, as weapon templates come from WeaponPickUps.
        if (prefab->GetComponent<BulletsPickup>())
            bulletsPickups.push_back(prefab);
        else if (prefab->GetComponent<HealthPickup>())
            healthPickups.push_back(prefab);
    }
    for (const WeaponAndPickup& entry : WeaponPickUps) {
        for (const auto& [weapon, prefab] : weaponPickups) {
            // The check comes before the entry is added, so a weapon listed twice throws even when
            // one of its entries has no prefab.
            if (weapon == entry.WeaponName)
                throw std::runtime_error("A weapon pickup is assigned twice on " + gameObject().name());
        }
        weaponPickups.emplace_back(entry.WeaponName, entry.Pickup);
    }
}

Ref<PickUp> PickUpManager::GenerateBulletsOnPoint(const engine::Vector3& position,
                                                  Weapons::AmmoTypes bulletsType) {
    for (const Ref<GameObject>& prefab : bulletsPickups) {
        if (prefab->GetComponent<BulletsPickup>()->BulletType == bulletsType)
            return Place(prefab, position);
    }
    throw std::runtime_error("Pickup bullets for weapon " + std::string(Weapons::NameOf(bulletsType)) +
                             " not assigned!");
}

Ref<PickUp> PickUpManager::GenerateWeaponOnPoint(const engine::Vector3& position, ::WeaponNameList weapon) {
    for (const auto& [name, prefab] : weaponPickups) {
        if (name == weapon && prefab)
            return Place(prefab, position);
    }
    throw std::runtime_error("Pickup for weapon " + std::string(NameOf(weapon)) + " not assigned!");
}

Ref<PickUp> PickUpManager::GenerateHealthPackOnPoint(const engine::Vector3& position,
                                                     HealthPackType healthPackType) {
    HealthPackType size = healthPackType;
    // The drawn number is cast straight to the enum, where 0, 1 and 2 are Small, Medium and Large,
    // so the range has to follow those values.
    if (size == HealthPackType::Random)
        size = static_cast<HealthPackType>(engine::Random::Range(0, 3));
    for (const Ref<GameObject>& prefab : healthPickups) {
        if (prefab->GetComponent<HealthPickup>()->HealthPackType == size)
            return Place(prefab, position);
    }
    // Names the type asked for, so a failed random request reports Random and not the size drawn.
    throw std::runtime_error(std::string("Pickup for Helathpack type of ") + NameOf(healthPackType) +
                             " not assigned!");
}

Ref<PickUp> PickUpManager::Place(const Ref<GameObject>& prefab, const engine::Vector3& position) {
    PoolManager& pool = PoolManager::Instance();
    // Room is made before the pool is asked: with 20 pickups out, the oldest goes back first, and
    // its object is then available for this very drop.
    if (static_cast<int32_t>(dropedPickup.size()) >= MaxPlacedPickups) {
        const Ref<PickUp> oldest = dropedPickup.front();
        dropedPickup.pop_front();
        if (oldest)
            pool.ReturnToPool(oldest);
        takedPickup.insert(oldest);
    }
    // With every pickup of the kind lying about, this drop is not placed.
    const Ref<GameObject> placed = pool.TryGetFromPool(prefab, position, engine::Quaternion::identity());
    if (!placed)
        return nullptr;
    const Ref<PickUp> pickUp = placed->GetComponent<PickUp>();
    dropedPickup.push_back(pickUp);
    // Pooled objects are reused, so this one may still be marked from its earlier use; without the
    // erase, PickupWasTaked would answer true for a pickup just placed.
    takedPickup.erase(pickUp);
    return pickUp;
}

void PickUpManager::OnTakedPickup(const Ref<PickUp>& pickUp) {
    takedPickup.insert(pickUp);
    dropedPickup.remove(pickUp);
}

}  // namespace Game::GlobalComponent
