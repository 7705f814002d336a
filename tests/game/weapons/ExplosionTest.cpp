// Blasts: damage and push by distance, shielding, knock-downs, each body hurt once, pooled instances.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Ragdoll.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/ragdoll/RagdollMark.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/npc/status/BodyPartDamageReciever.h"
#include "game/weapons/explosions/Explosion.h"
#include "tests/game/npc/NpcFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Blast = Game::Effects::Explosion;

// Registers the blast template anew for a test and leaves the pooling to Take(); a test places
// bodies, calls Step(), then takes a blast and calls Init on it. Init does its damage before it
// returns, so health is checked right after it with no frame in between.
class Explosion : public game_test::NpcFixture {
protected:
    Explosion() {
        engine::Templates::Register("Blast", [] {
            const auto object = GameObject::Create("Blast");
            const auto blast = object->AddComponent<Blast>();
            // The mask holds one bit, the static layer's. Bodies sit on the Character layer, so
            // those standing in a row along +X do not shield one another.
            blast->ExplosionBlockerLayerMask = 1 << content::layers::SimpleStaticObject;
            // Off in the template, so bodies under damage tests are not turned into ragdolls; the
            // knock-down test switches it on for its own instance.
            blast->ChangeHumanOnRagdoll = false;
            return object;
        });
    }

    // A plain body, a 0.2 m cube whose near face lies `distance` from the origin along +X.
    Ref<game_test::TracedBody> BodyAt(const std::string& name, float distance) {
        const auto body = MakeBody(name, Faction::Civilian);
        // Half of the cube's 0.2 m is added to the distance: for 2.5 the centre lies at 2.6 and
        // the near face at 2.5, which is the distance the damage is counted from.
        body->transform().SetPosition(Vector3(distance + 0.1f, 0.0f, 0.0f));
        body->gameObject().SetLayer(content::layers::Character);
        body->gameObject().AddComponent<engine::physics::BoxCollider>()->size = Vector3::one() * 0.2f;
        return body;
    }

    // Taking an instance does not set it off. The result is empty once the pool's limit is
    // reached, so a caller that takes many must check it.
    static Ref<Blast> Take(const Vector3& at = Vector3::zero()) {
        return Blast::Take(engine::Templates::Get("Blast"), at);
    }

    // Called after bodies are placed and before the blast, and again where a push has to show up
    // in a velocity.
    void Step() { engine.RunFrames(2); }
};


TEST_F(Explosion, DamageFallsLinearlyToTheEdgeAndAWallShieldsWhatIsBehindIt) {
    struct Case {
        float distance;
        float damage;
    };
    // With damage 100 and range 10 the loss is 100 * (1 - distance / 10): 2.5 m costs 75 and 9.99
    // m costs 0.1, while 10.5 m is past the edge and costs nothing.
    const Case cases[] = {{0.0f, 100.0f}, {2.5f, 75.0f}, {7.5f, 25.0f}, {9.99f, 0.1f}, {10.5f, 0.0f}};
    std::vector<Ref<game_test::TracedBody>> bodies;
    for (const Case& c : cases)
        bodies.push_back(BodyAt("Body " + std::to_string(c.distance), c.distance));
    const auto shielded = BodyAt("Behind the wall", 5.0f);
    // Moved from the X row onto +Z, its near face is 5 m away, so without the wall it would lose
    // about 50.
    shielded->transform().SetPosition(Vector3(0.0f, 0.0f, 5.1f));
    const auto wall = GameObject::Create("Wall");
    wall->SetLayer(content::layers::SimpleStaticObject);
    wall->transform().SetPosition(Vector3(0.0f, 0.0f, 2.5f));
    // The wall fills z from 2.35 to 2.65 and x from -1.5 to 1.5, across the way to the shielded
    // body and clear of the row along X.
    wall->AddComponent<engine::physics::BoxCollider>()->size = Vector3(3.0f, 3.0f, 0.3f);
    // The initiator stands at the centre of its own blast.
    player->gameObject().SetLayer(content::layers::Character);
    // The collider puts the initiator within the blast's reach; without one, its unchanged health
    // would prove nothing.
    player->gameObject().AddComponent<engine::physics::BoxCollider>()->size = Vector3(0.5f, 2.0f, 0.5f);
    Step();

    // The numbers are the damage, the range and the push; the shorter overloads leave out the push
    // or all three.
    Take()->Init(player, 100.0f, 10.0f, 1000.0f, {});
    // The tolerance is smaller than the 0.1 expected at 9.99 m, so a body there that lost nothing
    // would still fail.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(100.0f - bodies[i]->Health.Current, cases[i].damage, 0.05f) << cases[i].distance;
    EXPECT_FLOAT_EQ(shielded->Health.Current, 100.0f) << "behind the wall";
    EXPECT_EQ(bodies[1]->LastHitOwner, Ref<HitEntity>(player)) << "the initiator is credited";
    EXPECT_FLOAT_EQ(player->Health.Current, 100.0f) << "the initiator at the centre is not hurt";
}

TEST_F(Explosion, ABodyWithManyCollidersIsHurtOnce) {
    const auto body = BodyAt("Body", 2.0f);
    // The extra boxes sit above the first one, with near edges about 2.04 and 2.19 m from the
    // centre, all well within range.
    for (const float y : {0.5f, 1.0f}) {
        const auto box = body->gameObject().AddComponent<engine::physics::BoxCollider>();
        box->center = Vector3(0.0f, y, 0.0f);
        box->size = Vector3::one() * 0.2f;
    }
    Step();
    Take()->Init(nullptr, 100.0f, 10.0f, {});
    // One hit at 2 m takes 80. The small tolerance also shows that the distance is that of the
    // nearest box, as 2.04 m would leave 20.4.
    EXPECT_NEAR(body->Health.Current, 20.0f, 0.01f);
}

// A body part stands for its body: the blast reaching the part and the body hurts the body once, by the
// blast's own damage and not the part's multiplier.
TEST_F(Explosion, ABodyPartHurtsItsBodyOnceByTheBlastsDamage) {
    const auto body = BodyAt("Body", 2.0f);
    const auto head = GameObject::Create("Head", engine::MakeRef(body->transform()));
    head->SetLayer(content::layers::Character);
    head->transform().SetPosition(Vector3(2.1f, 0.5f, 0.0f));
    head->AddComponent<engine::physics::BoxCollider>()->size = Vector3::one() * 0.2f;
    const auto part = head->AddComponent<Game::Enemy::BodyPartDamageReciever>();
    part->RerouteEntity = body;
    // Were this multiplier applied, a hit of about 80 would become 400 and leave the body with
    // nothing.
    part->DamageCounter = 5.0f;
    Step();
    Take()->Init(nullptr, 100.0f, 10.0f, {});
    // 2 m off the body, 2.04 m off the part: hurt once, whichever the blast meets first.
    EXPECT_NEAR(body->Health.Current, 20.2f, 0.3f);
}

// A body at distance 0 with range 0 is the hardest case for a linear falloff, since distance over
// range would be 0 / 0 and could turn health into NaN.
TEST_F(Explosion, WithoutARangeTheBlastIsOnlyShown) {
    const auto body = BodyAt("Body", 0.0f);
    Step();
    Take()->Init(nullptr, 100.0f, 0.0f, {});
    EXPECT_FLOAT_EQ(body->Health.Current, 100.0f);
    EXPECT_FALSE(std::isnan(body->Health.Current));
}

TEST_F(Explosion, APooledInstanceKeepsTheLastValuesGivenAndThePoolStaysFlat) {
    const auto body = BodyAt("Body", 2.0f);
    Step();
    const Ref<Blast> first = Take();
    // At 2 m of a 4 m range half of the 50 is dealt, so health goes from 100 to 75.
    first->Init(nullptr, 50.0f, 4.0f, {});
    EXPECT_FLOAT_EQ(body->Health.Current, 75.0f);
    const Ref<Blast> second = Take();
    EXPECT_EQ(second, first) << "the pool hands the same instance out again";
    // No damage or range is passed, so the instance uses the 50 and 4 of its last Init and takes
    // another 25.
    second->Init(nullptr, {});
    EXPECT_FLOAT_EQ(body->Health.Current, 50.0f);

    const int32_t total = Pool().TotalItemsCount;
    // Fifty metres up, these blasts are out of reach of the body. Each instance goes back during
    // Init, so a hundred in a row need no new one.
    for (int i = 0; i < 100; ++i)
        Take(Vector3(0.0f, 50.0f, 0.0f))->Init(nullptr, {});
    EXPECT_EQ(Pool().ItemInUseCount, 0);
    EXPECT_EQ(Pool().TotalItemsCount, total);
}

TEST_F(Explosion, ABlastPastThePoolsLimitIsNoneAndTheGameGoesOn) {
    std::vector<Ref<Blast>> out;
    // None of these is set off, so all hundred stay in use and the pool has nothing left to give.
    for (int i = 0; i < 100; ++i)
        out.push_back(Take());
    EXPECT_TRUE(out.back());
    EXPECT_FALSE(Take()) << "the hundred and first";
    // Init is what gives an instance back, so this frees one place for the next Take().
    out.back()->Init(nullptr, {});
    EXPECT_TRUE(Take()) << "one came back";
}

TEST_F(Explosion, IgnoredObjectsAndEverythingUnderThemAreLeftAlone) {
    const auto body = BodyAt("Body", 2.0f);
    const auto parent = GameObject::Create("Parent");
    body->transform().SetParent(engine::MakeRef(parent->transform()));
    Step();
    // The list names the parent alone; the body is spared as its child, though at 2 m it would
    // otherwise lose 80.
    Take()->Init(nullptr, 100.0f, 10.0f, {parent});
    EXPECT_FLOAT_EQ(body->Health.Current, 100.0f);
}

TEST_F(Explosion, LooseBonesArePushedOnlyFromTheirMassUp) {
    std::vector<Ref<engine::physics::Rigidbody>> bones;
    for (const float mass : {3.0f, 5.0f}) {
        const auto bone = GameObject::Create("Bone");
        bone->SetLayer(content::layers::SmallDynamic);
        // The mass doubles as the distance along Z. The light bone is the nearer one, so its
        // staying still cannot be put down to distance.
        bone->transform().SetPosition(Vector3(0.0f, 1.0f, mass));
        bone->AddComponent<engine::physics::BoxCollider>()->size = Vector3::one() * 0.2f;
        const auto body = bone->AddComponent<engine::physics::Rigidbody>();
        body->mass = mass;
        // Without gravity, any velocity must come from the blast.
        body->useGravity = false;
        bone->AddComponent<Game::Enemy::RagdollMark>();
        bones.push_back(body);
    }
    Step();
    Take()->Init(nullptr, 100.0f, 10.0f, 100.0f, {});
    Step();
    EXPECT_FLOAT_EQ(bones[0]->velocity().magnitude(), 0.0f) << "mass 3";
    EXPECT_GT(bones[1]->velocity().z, 1.0f) << "mass 5, pushed away from the centre";
}

TEST_F(Explosion, NpcsInRangeAreKnockedDownAndALyingRagdollIsHurtOncePerBlast) {
    AddGround();
    const auto near = TakeNpc(Vector3(2.0f, 0.0f, 0.0f));
    const auto far = TakeNpc(Vector3(12.0f, 0.0f, 0.0f));
    engine.RunFrames(5);
    const Ref<Blast> blast = Take(Vector3(0.0f, 0.5f, 0.0f));
    // Must be set before Init, which knocks bodies down during the call.
    blast->ChangeHumanOnRagdoll = true;
    blast->Init(player, 20.0f, 6.0f, 5.0f, {});
    EXPECT_TRUE(KnockedDown(near));
    EXPECT_FALSE(KnockedDown(far));
    EXPECT_LT(StatusOf(near)->Health.Current, 100.0f);

    engine.RunFrames(30);
    const auto ragdoll = StatusOf(near)->CurrentRagdoll();
    ASSERT_TRUE(ragdoll);
    const auto lying = ragdoll->GetComponentInChildren<Game::Enemy::RagdollStatus>();
    ASSERT_TRUE(lying);
    int hits = 0;
    // Counts hits directly, since lowered health alone would not tell one hit from several.
    lying->OnHitEvent.Add([&hits](Ref<HitEntity>) { ++hits; });
    const Vector3 hips = StatusOf(near)->GetRagdollHips()->position();
    const float before = lying->Health.Current;
    Take(hips + Vector3(0.0f, 0.3f, 0.0f))->Init(player, 10.0f, 3.0f, 1.0f, {});
    EXPECT_EQ(hits, 1) << "its bones are its colliders; the ragdoll is hurt once";
    EXPECT_LT(lying->Health.Current, before);
}

// A dead body's ragdoll lies asleep where it fell; a blast beside it wakes it and throws it.
TEST_F(Explosion, ARagdollAsleepOnTheGroundIsThrownByABlast) {
    AddGround();
    const auto npc = TakeNpc(Vector3(2.0f, 0.0f, 0.0f));
    engine.RunFrames(5);
    StatusOf(npc)->ReplaceOnRagdoll(false);
    const auto ragdoll = StatusOf(npc)->CurrentRagdoll();
    ASSERT_TRUE(ragdoll);
    const auto physics = ragdoll->GetComponent<engine::anim::Ragdoll>();
    ASSERT_TRUE(physics);
    // Waits at most 500 frames for the ragdoll to settle; the assertion after the loop stops the
    // test if it has not, so the blast is never tried on a body still moving.
    for (int step = 0; step < 500 && !physics->isAsleep(); ++step)
        engine.RunFrames(1);
    ASSERT_TRUE(physics->isAsleep());
    const auto hips = StatusOf(npc)->GetRagdollHips();
    const Vector3 lying = hips->position();
    // One metre to the side of the hips, well inside the 4 m range.
    Take(lying + Vector3(1.0f, 0.0f, 0.0f))->Init(player, 10.0f, 4.0f, 100.0f, {});
    engine.RunFrames(10);
    EXPECT_FALSE(physics->isAsleep());
    // Waking alone would satisfy the check above; the distance shows that the body was really
    // thrown.
    EXPECT_GT(Vector3::Distance(hips->position(), lying), 0.2f);
}

}  // namespace
