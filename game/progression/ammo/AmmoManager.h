#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/weapons/AmmoTypes.h"

namespace Game::Weapons {
class JointAmmoContainer;
}

// The player's shared ammunition stocks: the containers on the manager's object and below it, one per
// ammunition kind, each loaded from the bought amount of its item. The player's guns take theirs by kind.
class AmmoManager : public engine::Behaviour {
    ENGINE_COMPONENT(AmmoManager)

public:
    // The registered manager, else the one in the scene (then kept); null when the scene has none.
    static AmmoManager* Instance();

    // Once: lists the containers in hierarchy order and loads each from its stored amount. Every other
    // operation runs it first.
    void Init();
    // The first container of that kind, or null.
    engine::Ref<Game::Weapons::JointAmmoContainer> GetContainer(Game::Weapons::AmmoTypes neededType);
    // One pack more in memory (pickups, rewards, the ammunition offer); it is stored when a gun next stores
    // its stock. Refreshes the counter of the gun in hand when it draws on that kind.
    void AddAmmo(Game::Weapons::AmmoTypes neededType);
    // Reloads that kind's container from its stored amount (after a purchase).
    void UpdateAmmo(Game::Weapons::AmmoTypes neededType);

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    std::vector<engine::Ref<Game::Weapons::JointAmmoContainer>> ammoContainers;
    bool inited = false;

    static engine::Ref<AmmoManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};
