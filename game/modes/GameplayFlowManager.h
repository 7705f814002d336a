#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

// The last-one-standing match of a scene that holds one. So far only the scoring that hits and kills feed.
class GameplayFlowManager : public engine::Behaviour {
    ENGINE_COMPONENT(GameplayFlowManager)

public:
    // The registered manager, else the one in the scene (then kept); null where no match runs.
    static GameplayFlowManager* Instance();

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
    static const engine::StaticResetRegistrar s_reset;

    int32_t alivePlayers = 0;
    int32_t killedByPlayer = 0;
    int32_t playerPoints = 0;
};
