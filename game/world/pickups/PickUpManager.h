#pragma once

#include <cstdint>
#include <list>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "game/weapons/AmmoTypes.h"
#include "game/weapons/WeaponNameList.h"

namespace Game::GlobalComponent {

class PickUp;

// Holds the pickup templates by kind and places pooled pickups on request, keeping at most
// MaxPlacedPickups of them out at once (the oldest goes back first), and remembers which were taken.
class PickUpManager : public engine::Behaviour {
    ENGINE_COMPONENT(PickUpManager)

public:
    enum class HealthPackType : int32_t {
        Random = -1,
        Small = 0,
        Medium = 1,
        Large = 2,
    };

    struct WeaponAndPickup {
        ::WeaponNameList WeaponName = ::WeaponNameList::None;
        engine::Ref<engine::GameObject> Pickup;
    };

    static constexpr int32_t MaxPlacedPickups = 20;

    PickUpManager() = default;
    // Designer values only: the tables and lists belong to the manager that filled them.
    PickUpManager(const PickUpManager& other)
        : Behaviour(other), Pickups(other.Pickups), WeaponPickUps(other.WeaponPickUps) {}

    // Templates of every kind.
    std::vector<engine::Ref<engine::GameObject>> Pickups;
    std::vector<WeaponAndPickup> WeaponPickUps;

    // The registered manager; asked before one registered, an empty one is made.
    static PickUpManager& Instance();

    // Each throws a message naming what has no template.
    engine::Ref<PickUp> GenerateBulletsOnPoint(const engine::Vector3& position,
                                               Weapons::AmmoTypes bulletsType);
    engine::Ref<PickUp> GenerateWeaponOnPoint(const engine::Vector3& position, ::WeaponNameList weapon);
    // A random pack size is drawn from the engine's random generator.
    engine::Ref<PickUp> GenerateHealthPackOnPoint(const engine::Vector3& position,
                                                  HealthPackType healthPackType);

    bool PickupWasTaked(const engine::Ref<PickUp>& pickUp) const { return takedPickup.contains(pickUp); }
    void OnTakedPickup(const engine::Ref<PickUp>& pickUp);
    const std::list<engine::Ref<PickUp>>& DropedPickups() const { return dropedPickup; }

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    void FileTemplates();
    engine::Ref<PickUp> Place(const engine::Ref<engine::GameObject>& prefab, const engine::Vector3& position);

    static engine::Ref<PickUpManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    std::vector<engine::Ref<engine::GameObject>> bulletsPickups;
    std::vector<engine::Ref<engine::GameObject>> healthPickups;
    std::vector<std::pair<::WeaponNameList, engine::Ref<engine::GameObject>>> weaponPickups;
    std::list<engine::Ref<PickUp>> dropedPickup;
    std::unordered_set<engine::Ref<PickUp>> takedPickup;
};

}  // namespace Game::GlobalComponent
