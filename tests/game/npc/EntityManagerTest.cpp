#include "game/npc/EntityManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/modes/GameplayFlowManager.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace {

using engine::Ref;

class EntityManager : public game_test::DamageFixture {
protected:
    EntityManager() { MakeFactions(); }
};

TEST_F(EntityManager, ADeathMovesTheEntityToTheKilledUntilItIsRegisteredAgain) {
    const auto body = MakeBody("Target", Faction::Gang);
    EXPECT_FALSE(::EntityManager::Instance().EntityWasKilled(body));
    body->Die();
    EXPECT_TRUE(::EntityManager::Instance().EntityWasKilled(body));
    body->Initialization(true);
    EXPECT_FALSE(::EntityManager::Instance().EntityWasKilled(body));
}

TEST_F(EntityManager, AMatchCountsThePlayersKillsApartFromOtherDeaths) {
    const auto match = engine::GameObject::Create("Match")->AddComponent<GameplayFlowManager>();
    const int32_t alive = match->AlivePlayers();
    MakeBody("ShotByPlayer", Faction::Bot)->Die(player);
    MakeBody("Drowned", Faction::Bot)->Die();
    MakeBody("ShotByBot", Faction::Bot)->Die(MakeBody("Bot", Faction::Bot));
    EXPECT_EQ(match->KilledByPlayer(), 1);
    // 100 for the kill and a tenth of the killing blow's 200.
    EXPECT_EQ(match->PlayerPoints(), 120);
    EXPECT_EQ(match->AlivePlayers(), alive - 3);
}

TEST_F(EntityManager, TheKillEventNamesTheBodyWhenThePlayerLandedTheLastHit) {
    struct Case {
        const char* name;
        bool playerHitsFirst;
        bool playerHitsLast;
        bool expectedKill;
    };
    const Case cases[] = {
        {"the player finishes a bot's victim", false, true, true},
        {"a bot finishes the player's victim", true, false, false},
        {"the player alone", true, true, true},
    };
    const auto bot = MakeBody("Bot", Faction::Bot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ref<HitEntity>> named;
        const auto token = ::EntityManager::Instance().PlayerKillEvent.Add(
            [&named](Ref<HitEntity> enemy) { named.push_back(enemy); });
        const auto victim = MakeBody("Victim", Faction::Gang);
        Hit(victim, victim->Health.Current / 2.0f, c.playerHitsFirst ? Ref<HitEntity>(player) : Ref<HitEntity>(bot));
        Hit(victim, victim->Health.Current * 2.0f, c.playerHitsLast ? Ref<HitEntity>(player) : Ref<HitEntity>(bot));
        ASSERT_TRUE(victim->IsDead());
        if (c.expectedKill)
            EXPECT_EQ(named, std::vector<Ref<HitEntity>>{Ref<HitEntity>(victim)});
        else
            EXPECT_TRUE(named.empty());
        ::EntityManager::Instance().PlayerKillEvent.Remove(token);
    }
}

TEST_F(EntityManager, WithoutAMatchNoManagerIsFound) {
    EXPECT_EQ(GameplayFlowManager::Instance(), nullptr);
}

}  // namespace
