/*
 * Checks a body's life under hits: how defence lessens damage, which events a hit and a death
 * raise and in what order, and how a body is healed, revived or reused. It also covers what
 * reaches the managers, namely kill events, experience and match points. Tests make bodies through
 * the damage fixture and mostly hit them for part or all of their 100 health, then compare the
 * trace, the last-hit record and the managers' counts.
 */
#include "game/character/damage/HitEntity.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/modes/GameplayFlowManager.h"
#include "game/npc/EntityManager.h"
#include "tests/game/character/damage/DamageFixture.h"

namespace {

using engine::Ref;
using game_test::TracedBody;

// Inside the tests this suite's name hides the class under test, which is why that is written
// ::HitEntity.
class HitEntity : public game_test::DamageFixture {
protected:
    HitEntity() {
        // Puts civilians exactly at the friendly threshold, which the experience test relies on
        // for its friendly side.
        factions = MakeFactions({}, {{Faction::Civilian, PlayerRelations::FriendlyRelationsTreshold}});
    }

    // Records each event of the body into the trace.
    void TraceEvents(const Ref<TracedBody>& body) {
        body->OnHitEvent.Add([this](Ref<::HitEntity>) { trace.push_back("hit"); });
        body->DiedEvent.Add([this] { trace.push_back("died"); });
        body->DamageEvent.Add([this](float, Ref<::HitEntity>) { trace.push_back("damage"); });
    }

    Ref<FactionsManager> factions;
};

// The reduction is taken off the defence, never below 0, and the rest lessens the damage. For
// example 0.8 - 0.5 = 0.3 leaves 40 x 0.7 = 28, while 0.3 - 0.5 counts as 0 and lets all 40
// through. An immortal body records the lessened damage but loses no health.
TEST_F(HitEntity, DamageIsLessenedByTheDefenceOfItsTypeLessTheWeaponsReduction) {
    struct Case {
        const char* name;
        DamageType defended;
        float defence;
        float reduction;
        bool immortal;
        float expectedDamage;
        float expectedHealth;
    };
    const Case cases[] = {
        {"no defence", DamageType::Bullet, 0.0f, 0.0f, false, 40.0f, 60.0f},
        {"a quarter", DamageType::Bullet, 0.25f, 0.0f, false, 30.0f, 70.0f},
        {"another type's defence", DamageType::Explosion, 0.5f, 0.0f, false, 40.0f, 60.0f},
        {"reduction above the defence", DamageType::Bullet, 0.3f, 0.5f, false, 40.0f, 60.0f},
        {"reduction below the defence", DamageType::Bullet, 0.8f, 0.5f, false, 28.0f, 72.0f},
        {"whole defence", DamageType::Bullet, 1.0f, 0.0f, false, 0.0f, 100.0f},
        {"defence above 1 never heals", DamageType::Bullet, 1.5f, 0.0f, false, 0.0f, 100.0f},
        {"negative defence lets the hit through whole", DamageType::Bullet, -0.5f, 0.0f, false, 40.0f, 60.0f},
        {"immortal records but keeps health", DamageType::Bullet, 0.25f, 0.0f, true, 30.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto body = MakeBody("Target", Faction::Gang);
        body->Defence.defencePrimitives = {{c.defended, c.defence}};
        body->Immortal = c.immortal;
        Hit(body, 40.0f, player, DamageType::Bullet, c.reduction);
        EXPECT_FLOAT_EQ(body->LastDamage, c.expectedDamage);
        EXPECT_FLOAT_EQ(body->Health.Current, c.expectedHealth);
        EXPECT_EQ(body->LastHitOwner, Ref<::HitEntity>(player));
        EXPECT_EQ(body->LastDamageType, DamageType::Bullet);
        EXPECT_EQ(body->effects.size(), 1u);
    }
}

// A hit of 500 would kill five times over, yet only the effect is traced: hit, damage and death
// listeners hear nothing from an immortal body.
TEST_F(HitEntity, AnImmortalBodyShowsTheHitButRaisesNoHitEvents) {
    const auto body = MakeBody("Target", Faction::Gang);
    body->Immortal = true;
    TraceEvents(body);
    Hit(body, 500.0f, player);
    EXPECT_EQ(trace, (std::vector<std::string>{"effect"}));
    EXPECT_FALSE(body->IsDead());
}

// The hit is exactly the full health, so reaching 0 is already death. The kill is announced before
// the body's own death event, and the damage event comes only after both, when listeners already
// find the body dead.
TEST_F(HitEntity, AFatalHitRaisesHitThenTheDeathHandlingThenDamageThenTheEffect) {
    const auto body = MakeBody("Target", Faction::Gang);
    TraceEvents(body);
    EntityManager::Instance().PlayerKillEvent.Add([this](Ref<::HitEntity>) { trace.push_back("kill"); });
    Hit(body, 100.0f, player);
    EXPECT_EQ(trace, (std::vector<std::string>{"hit", "kill", "died", "damage", "effect"}));
    EXPECT_TRUE(body->IsDead());
    EXPECT_FLOAT_EQ(body->Health.Current, 0.0f);
}

TEST_F(HitEntity, ADeadBodyIgnoresHitsAndDiesOnce) {
    const auto body = MakeBody("Target", Faction::Gang);
    // The fatal hit has no owner, so a null owner at the end shows that the player's later hit did
    // not overwrite the record.
    Hit(body, 100.0f);
    trace.clear();
    TraceEvents(body);
    body->OnDie();
    Hit(body, 10.0f, player);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(body->LastHitOwner, nullptr);
    EXPECT_EQ(body->effects.size(), 1u);
}

// Health is filled only by Initialization, so a body that skipped it has none to lose and even a
// hit of 0 finds it dead.
TEST_F(HitEntity, AnUninitialisedBodyDiesOnItsFirstHitEvenOfNoDamage) {
    const auto body = engine::GameObject::Create("Fresh")->AddComponent<TracedBody>();
    Hit(body, 0.0f);
    EXPECT_TRUE(body->IsDead());
}

// A full defence against Instant damage would swallow an ordinary hit of that type, so Die has to
// get past the defence. Immortality still stops it.
TEST_F(HitEntity, DieKillsWhateverTheInstantDefenceButNotAnImmortal) {
    for (const float defence : {0.0f, 0.6f, 1.0f}) {
        const auto body = MakeBody("Target", Faction::Gang);
        body->Defence.defencePrimitives = {{DamageType::Instant, defence}};
        body->Die(player);
        EXPECT_TRUE(body->IsDead()) << defence;
        EXPECT_EQ(body->LastHitOwner, Ref<::HitEntity>(player));
    }
    const auto immortal = MakeBody("Immortal", Faction::Gang);
    immortal->Immortal = true;
    immortal->Die();
    EXPECT_FALSE(immortal->IsDead());
}

// A reused body must not report its next death to those who watched the last one. Only the death
// subscribers are dropped: hit and damage listeners stay, so "died" alone is missing from the
// second trace.
TEST_F(HitEntity, InitialisationForgetsTheDeathSubscribersAndRefillsHealth) {
    const auto body = MakeBody("Target", Faction::Gang);
    TraceEvents(body);
    Hit(body, 100.0f);
    body->Initialization(true);
    trace.clear();
    Hit(body, 100.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"hit", "damage", "effect"}));
}

// At 70 health the call changes nothing and raises no event. After the fatal hit it restores all
// 100, and the body is no longer listed as killed.
TEST_F(HitEntity, ResurrectionRefillsOnlyADeadBody) {
    const auto body = MakeBody("Target", Faction::Gang);
    int resurrections = 0;
    body->ResurrectedEvent.Add([&resurrections] { ++resurrections; });
    Hit(body, 30.0f);
    body->Resurrect();
    EXPECT_FLOAT_EQ(body->Health.Current, 70.0f);
    Hit(body, 70.0f);
    body->Resurrect();
    EXPECT_FALSE(body->IsDead());
    EXPECT_FLOAT_EQ(body->Health.Current, 100.0f);
    EXPECT_EQ(resurrections, 1);
    EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(body));
}

// The answer is false at full health and for a dead body, which a pick-up cannot revive. In
// between, 70 + 50 is capped at 100 and still counts as healing.
TEST_F(HitEntity, AHealthPickUpAnswersWhetherItHealed) {
    const auto body = MakeBody("Target", Faction::Gang);
    EXPECT_FALSE(body->OnHealthPickUp(10.0f));
    Hit(body, 30.0f);
    EXPECT_TRUE(body->OnHealthPickUp(50.0f));
    EXPECT_FLOAT_EQ(body->Health.Current, 100.0f);
    Hit(body, 100.0f);
    EXPECT_FALSE(body->OnHealthPickUp(50.0f));
}

// Experience is granted in whole points, so 12.9 gives 12. A friendly victim gives none but still
// raises the player's kill event. A kill by nobody raises no such event, yet the body is listed as
// killed in every case.
TEST_F(HitEntity, APlayersKillGrantsTheKillExperienceUnlessTheSideIsAFriend) {
    struct Case {
        const char* name;
        Faction side;
        bool byPlayer;
        int32_t expectedExperience;
        int expectedKillEvents;
    };
    const Case cases[] = {
        {"hostile side", Faction::Gang, true, 12, 1},
        {"friendly side", Faction::Civilian, true, 0, 1},
        {"nobody's kill", Faction::Gang, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::Character::PlayerInfoManager::SetExperience(0);
        int kills = 0;
        // The token is kept so the listener can be removed at the end of the row; it refers to
        // this row's `kills`, which is gone after that.
        const auto token =
            EntityManager::Instance().PlayerKillEvent.Add([&kills](Ref<::HitEntity>) { ++kills; });
        const auto body = MakeBody("Target", c.side);
        body->ExperienceForAKill = 12.9f;
        Hit(body, 100.0f, c.byPlayer ? Ref<::HitEntity>(player) : Ref<::HitEntity>());
        EXPECT_EQ(Game::Character::PlayerInfoManager::Experience(), c.expectedExperience);
        EXPECT_EQ(kills, c.expectedKillEvents);
        EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(body));
        EntityManager::Instance().PlayerKillEvent.Remove(token);
    }
}

// The missing bus is noticed only after the hit and death events have gone out, so the body is
// dead by then. The exception cuts the hit short, and the damage event and the effect never
// follow.
TEST_F(HitEntity, WithoutTheEventBusTheDeathIsAnnouncedThenFails) {
    engine::Object::DestroyImmediate(
        managers->GetComponent<Game::GlobalComponent::Qwest::GameEventManager>());
    const auto body = MakeBody("Target", Faction::Gang);
    TraceEvents(body);
    try {
        Hit(body, 100.0f);
        FAIL() << "expected the missing event bus to throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "GameEventManager is not initialized");
    }
    EXPECT_TRUE(body->IsDead());
    EXPECT_EQ(trace, (std::vector<std::string>{"hit", "died"}));
}

TEST_F(HitEntity, InAMatchThePlayersHitsScoreATenthOfTheDamageAfterDefence) {
    const auto match = engine::GameObject::Create("Match")->AddComponent<GameplayFlowManager>();
    const auto body = MakeBody("Target", Faction::Bot);
    body->Defence.defencePrimitives = {{DamageType::Bullet, 0.5f}};
    Hit(body, 50.0f, player);  // 25 after defence: 2 points
    body->Immortal = true;
    Hit(body, 60.0f, player);  // 30: 3 points, immortal or not
    Hit(body, 60.0f);          // not the player's
    // 2 + 3 = 5; had the last hit counted as well, the total would be 8.
    EXPECT_EQ(match->PlayerPoints(), 5);
    EXPECT_EQ(GameplayFlowManager::Instance(), &*match);
}

// The offset is kept in the body's own space. A quarter turn about y carries its 2 forward onto
// the x axis and leaves the height alone, so (0, 1, 2) reads as (2, 1, 0).
TEST_F(HitEntity, TheShootersOffsetTurnsWithTheBody) {
    const auto body = MakeBody("Target", Faction::Gang);
    body->SetNPCShootVectorOffset(engine::Vector3(0, 1, 2));
    body->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    const engine::Vector3 offset = body->NPCShootVectorOffset();
    EXPECT_NEAR(offset.x, 2.0f, 1e-5f);
    EXPECT_NEAR(offset.y, 1.0f, 1e-5f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-5f);
}

}  // namespace
