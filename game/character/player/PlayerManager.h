#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"

class HitEntity;

namespace Game::Character::CharacterController {

// The scene's owner of which body is the player now. So far the player's common ragdoll and the player's
// line of sight; the current body comes from PlayerInteractionsManager.
class PlayerManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerManager)

public:
    PlayerManager() = default;
    // The ragdoll instance belongs to the manager that made it.
    PlayerManager(const PlayerManager& other)
        : Behaviour(other),
          PlayerSignlineMask(other.PlayerSignlineMask),
          PlayerSignlineRadius(other.PlayerSignlineRadius) {}

    // Layers that block the player's line of sight.
    int PlayerSignlineMask = 0;
    float PlayerSignlineRadius = 50.0f;

    // The registered manager, else the first one in the scene (then kept). Throws "PlayerManager is not
    // initialized" when the scene has none.
    static PlayerManager& Instance();
    // The same manager, or null when the scene has none.
    static PlayerManager* Current();

    // The player's common ragdoll, made (inactive) from the current body's ragdoll template the first time.
    // Null when the current body has no template.
    engine::Ref<engine::GameObject> PlayerRagdoll();

    // Nothing on the sight-line layers between the player's body and the target. False without a player.
    bool OnPlayerSignline(const engine::Transform& target) const;
    // From the player's aim point towards the target's, at most `maxDistance` long.
    bool OnPlayerSignline(const HitEntity& target, float maxDistance) const;
    bool OnPlayerSignline(const HitEntity& target) const {
        return OnPlayerSignline(target, PlayerSignlineRadius);
    }

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<PlayerManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    engine::Ref<engine::GameObject> playerRagdollInstance;
};

}  // namespace Game::Character::CharacterController
