#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

// The last-one-standing match of a scene that holds one. So far only the scoring that hits and kills feed.
class GameplayFlowManager : public engine::Behaviour {
    ENGINE_COMPONENT(GameplayFlowManager)

public:
    // How the player's body comes back into the match.
    enum class PlayerRespawnOptions : int32_t {
        Classic = 0,
        Random = 1,
        AirDrop = 2,
    };

    GameplayFlowManager();
    GameplayFlowManager(const GameplayFlowManager& other);
    ~GameplayFlowManager() override;

    // The registered manager, else the one in the scene (then kept); null where no match runs. Every hit
    // and every death asks, so while no manager exists at all the answer comes without a scene search.
    static GameplayFlowManager* Instance();

    PlayerRespawnOptions PlayerRespawn = PlayerRespawnOptions::Classic;

    int32_t AlivePlayers() const { return alivePlayers; }
    int32_t KilledByPlayer() const { return killedByPlayer; }
    int32_t PlayerPoints() const { return playerPoints; }

    void PlayerKillEnemy();
    void BotKilledBySomething();
    // Damage after defence; a tenth of its whole part counts.
    void PlayerHitEnemy(float damage);

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<GameplayFlowManager> instance;
    // Managers that exist anywhere (in a scene, not yet awake, or in a template).
    static int32_t existing;
    static const engine::StaticResetRegistrar s_reset;

    int32_t alivePlayers = 0;
    int32_t killedByPlayer = 0;
    int32_t playerPoints = 0;
};
