/*
 * Places bodies around the origin and checks two walks of the entity registry that go by position:
 * the search for the nearest entity and the clearing of an area. Both are asked of the registry's
 * one instance. The search answers at once, while the clearing takes effect later, so the engine
 * has to run on before its result shows.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/character/body/Human.h"
#include "game/npc/EntityManager.h"
#include "tests/game/character/body/BodyFixture.h"

namespace {

using engine::Ref;
using engine::Vector3;

class EntityManagerAreas : public game_test::BodyFixture {};

TEST_F(EntityManagerAreas, FindGivesTheNearestEntityStrictlyWithinTheRadiusSkippingTheTag) {
    const auto near = MakeBody("Near", Faction::Gang);
    near->transform().SetPosition({1.5f, 0.0f, 0.0f});
    const auto tagged = MakeBody("Tagged", Faction::Gang);
    tagged->transform().SetPosition({0.5f, 0.0f, 0.0f});
    tagged->gameObject().SetTag("Player");
    const auto edge = MakeBody("Edge", Faction::Gang);
    edge->transform().SetPosition({0.0f, 0.0f, -2.0f});
    // Moved far off so that the fixture's own player cannot be what the search finds.
    player->transform().SetPosition({50.0f, 0.0f, 0.0f});
    // Tagged at 0.5 is nearer but skipped, and Edge at exactly 2.0 is not inside, which leaves
    // Near at 1.5; a radius of 1 leaves nothing.
    EXPECT_EQ(::EntityManager::Instance().Find(Vector3::zero(), 2.0f, "Player"), Ref<HitEntity>(near));
    EXPECT_EQ(::EntityManager::Instance().Find(Vector3::zero(), 1.0f, "Player"), nullptr);
}

TEST_F(EntityManagerAreas, ClearingAnAreaEndsTheRagdollsLyingInItAsDeaths) {
    const auto inside = AddHumanoid("Inside", {2.0f, 0.3f, 0.0f});
    const auto outside = AddHumanoid("Outside", {40.0f, 0.3f, 0.0f});
    inside->ReplaceOnRagdoll(true, false);
    outside->ReplaceOnRagdoll(true, false);
    ::EntityManager::Instance().ReturnToPoolAllEnemiesAroundPoint(Vector3::zero(), 10.0f);
    engine.RunFor(0.1f);
    EXPECT_FALSE(inside->IsDead()) << "not before 0.2 s";
    // 0.1 s and 0.2 s make 0.3 s, past the delay of 0.2 s.
    engine.RunFor(0.2f);
    EXPECT_TRUE(inside->IsDead());
    EXPECT_FALSE(outside->IsDead());
}

}  // namespace
