#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/character/damage/DamageType.h"

namespace Game::Character::CharacterController {

// The player's death sequence and the ragdoll templates by the damage type of the last hit. So far the
// ragdoll templates and the respawn points.
class PlayerDieManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerDieManager)

public:
    // A ragdoll template for deaths by one damage type.
    struct RagdolChanger {
        ::DamageType DamageType = ::DamageType::Instant;
        engine::Ref<engine::GameObject> Ragdoll;
    };

    PlayerDieManager() = default;
    PlayerDieManager(const PlayerDieManager&) = default;

    std::vector<engine::Ref<engine::GameObject>> RessurectPoints;
    std::vector<RagdolChanger> RagdolChangers;
    // Raised by the player's death sequence with the time of death; the kill combos and their buffs end on it.
    engine::Event<void(float deathTime)> PlayerDiedEvent;

    // Null when the scene has no death manager.
    static PlayerDieManager* Instance();

    // The first template configured for the damage type; null when there is none.
    engine::Ref<engine::GameObject> GetSpecificRagdoll(DamageType damageType) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<PlayerDieManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::CharacterController
