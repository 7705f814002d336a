/*
 * Kills bodies by way of their own status and checks what follows elsewhere: the registry's record
 * of the killed, its kill event, the match's counts and points, and the player's experience. The
 * registry is one instance shared by the tests, so a listener added to its event is removed by its
 * token, and counts are compared with a value read beforehand. The last test checks that
 * references to destroyed bodies are dropped when the registry is next walked, not at the
 * destruction.
 */
#include "game/npc/EntityManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/modes/GameplayFlowManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace {

using engine::Ref;

// This class hides the registry of the same name inside the tests, so they have to write
// ::EntityManager to reach the real one.
class EntityManager : public game_test::DamageFixture {
protected:
    EntityManager() { MakeFactions(); }
};

TEST_F(EntityManager, ADeathMovesTheEntityToTheKilledUntilItIsRegisteredAgain) {
    const auto body = MakeBody("Target", Faction::Gang);
    EXPECT_FALSE(::EntityManager::Instance().EntityWasKilled(body));
    body->Die();
    EXPECT_TRUE(::EntityManager::Instance().EntityWasKilled(body));
    // Initialization is what registers the body again, as when a pooled body is put back to use.
    body->Initialization(true);
    EXPECT_FALSE(::EntityManager::Instance().EntityWasKilled(body));
}

TEST_F(EntityManager, AMatchCountsThePlayersKillsApartFromOtherDeaths) {
    const auto match = engine::GameObject::Create("Match")->AddComponent<GameplayFlowManager>();
    // Read before the bodies are made: making them does not raise the number, so the three deaths
    // alone account for the difference below.
    const int32_t alive = match->AlivePlayers();
    MakeBody("ShotByPlayer", Faction::Bot)->Die(player);
    MakeBody("Drowned", Faction::Bot)->Die();
    // The killer is a fourth body that stays alive, so this death lowers the living without
    // counting for the player.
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
        // The listener writes to a vector that lives for one pass of the loop, so it must be
        // removed before the pass ends.
        const auto token = ::EntityManager::Instance().PlayerKillEvent.Add(
            [&named](Ref<HitEntity> enemy) { named.push_back(enemy); });
        const auto victim = MakeBody("Victim", Faction::Gang);
        // Half the health leaves the victim alive, and twice the remainder then kills it: of 100,
        // the first hit takes 50 and the second deals 100 against the 50 left. The last hit alone
        // decides whose kill it is.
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

TEST_F(EntityManager, AMatchDoesNotCountADestroyedVehicleAmongItsPlayers) {
    const auto match = engine::GameObject::Create("Match")->AddComponent<GameplayFlowManager>();
    const int32_t alive = match->AlivePlayers();
    const auto car = engine::GameObject::Create("Car")->AddComponent<Game::Vehicle::VehicleStatus>();
    // The same side as the bodies counted in the match test above, so it is being a vehicle that
    // keeps the car out of both numbers.
    car->Faction = Faction::Bot;
    car->Initialization(true);
    car->Die(player);
    EXPECT_EQ(match->KilledByPlayer(), 0);
    EXPECT_EQ(match->AlivePlayers(), alive);
}

TEST_F(EntityManager, ThePlayersKillGrantsTheBodysExperienceCutToAWholeNumberUnlessItWasAFriend) {
    // Puts the police on the player's side for the second case; without it their body would not
    // count as a friend.
    FactionsManager::Instance().ChangePlayerRelations(Faction::Police, PlayerRelations::FriendlyRelationsTreshold);
    struct Case {
        const char* name;
        Faction faction;
        float experience;
        int32_t gained;
    };
    // 12.9 tells cutting from rounding, which would give 13. The friend carries 100, so a gain of
    // 0 cannot come from a body that was worth nothing.
    const Case cases[] = {
        {"a hostile body's 12.9 grants 12", Faction::Gang, 12.9f, 12},
        {"a friend grants nothing", Faction::Police, 100.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t named = 0;
        const auto token =
            ::EntityManager::Instance().PlayerKillEvent.Add([&named](Ref<HitEntity>) { ++named; });
        const auto victim = MakeBody("Victim", c.faction);
        victim->ExperienceForAKill = c.experience;
        // Experience is kept outside the body and carries over from one case to the next, so the
        // gain is measured as a difference.
        const int32_t before = Game::Character::PlayerInfoManager::Experience();
        victim->Die(player);
        EXPECT_EQ(Game::Character::PlayerInfoManager::Experience() - before, c.gained);
        EXPECT_EQ(named, 1) << "the kill is the player's whatever the sides";
        ::EntityManager::Instance().PlayerKillEvent.Remove(token);
    }
}

TEST_F(EntityManager, WithoutAMatchNoManagerIsFound) {
    // No test object here adds the component, so the lookup has to give null instead of making a
    // manager.
    EXPECT_EQ(GameplayFlowManager::Instance(), nullptr);
}

}  // namespace

namespace {

// The registry outlives the scenes: a walk drops the bodies that are gone, the living and the killed alike.
TEST_F(EntityManager, AWalkDropsTheReferencesOfBodiesThatAreGone) {
    const auto living = MakeBody("Living", Faction::Gang);
    const auto killed = MakeBody("Killed", Faction::Gang);
    killed->Die();
    auto& registry = ::EntityManager::Instance();
    // Counts the living and the killed body together, along with whatever else the registry holds,
    // hence the comparison by difference.
    const size_t held = registry.HeldReferences();
    engine::Object::Destroy(Ref<engine::GameObject>(living->gameObject()));
    engine::Object::Destroy(Ref<engine::GameObject>(killed->gameObject()));
    engine.Step();
    EXPECT_EQ(registry.HeldReferences(), held) << "nothing walked yet";
    // Called for its walk, not its result: one reference goes from the living and one from the
    // killed, which makes the 2 below.
    registry.Find(engine::Vector3::zero(), 1.0f, "Player");
    EXPECT_EQ(registry.HeldReferences(), held - 2);
}

}  // namespace
