#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

class HitEntity;

namespace Game::Character {

// The player's way into, inside and out of vehicles, and the way to reach the current player body. So far
// only the current body.
class PlayerInteractionsManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerInteractionsManager)

public:
    // The registered manager, else the first one in the scene (then kept). Throws "PlayerInteractionsManager
    // is not initialized" when the scene has none.
    static PlayerInteractionsManager& Instance();
    // The same manager, or null when the scene has none.
    static PlayerInteractionsManager* Current();
    // The current player body; null when there is no manager or no body.
    static engine::Ref<HitEntity> CurrentPlayer();

    // The current player body; it changes when the player switches forms.
    const engine::Ref<HitEntity>& Player() const { return player; }
    // Called by whoever makes a body the current one.
    void SetPlayer(const engine::Ref<HitEntity>& body) { player = body; }

    // Inside a vehicle.
    bool inVehicle = false;

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<PlayerInteractionsManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    engine::Ref<HitEntity> player;
};

}  // namespace Game::Character
