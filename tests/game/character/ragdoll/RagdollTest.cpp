/*
 * Knocks humanoids into ragdolls and follows them through hits, contacts, death, drowning and
 * getting up, with a second fixture for the player's own rules. A hit on a bone passes from its
 * RagdollDamageReciever to the body's one RagdollStatus, which keeps the health while the
 * humanoid's object is inactive. RagdollWakeUper goes from Ragdolled through BlendToAnim to
 * Animated, after which the humanoid is put back. The helpers start from the human's current
 * ragdoll, so whatever a test needs after a death or a put-back has to be fetched beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/animators/GetUpController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Ragdoll.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/body/Human.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/ragdoll/RagdollDamageReciever.h"
#include "game/character/ragdoll/RagdollStatus.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/character/targeting/TargetManager.h"
#include "game/npc/EntityManager.h"
#include "tests/game/character/body/BodyFixture.h"
#include "tests/support/Contacts.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::physics::Rigidbody;
using Game::Character::CharacterController::Human;
using Game::Enemy::RagdollDamageReciever;
using Game::Enemy::RagdollState;
using Game::Enemy::RagdollStatus;
using Game::Enemy::RagdollWakeUper;

class Ragdolls : public game_test::BodyFixture {
protected:
    // A humanoid knocked into a ragdoll that may get up, lying as `facing` says (its forward turned that
    // way).
    Ref<Human> KnockDown(const Vector3& position, const Vector3& facing = Vector3::forward(),
                         float health = 100.0f) {
        const auto human = AddHumanoid("Knocked", position);
        // Health is set before the knock-down because the status starts from the human's: the
        // tests that pass 500 expect 500 less the loss on the status.
        human->Health.Max = health;
        human->Health.Current = health;
        // Turning the forward direction up lays the body on its back, and turning it down lays it
        // on its chest.
        human->transform().SetRotation(Quaternion::FromToRotation(Vector3::forward(), facing));
        human->ReplaceOnRagdoll(true, false);
        return human;
    }

    // Works while the human has a ragdoll; once it has been put back CurrentRagdoll is empty and
    // this must not be called.
    static Ref<RagdollWakeUper> WakeUperOf(const Ref<Human>& human) {
        return human->CurrentRagdoll()->GetComponentInChildren<RagdollWakeUper>();
    }
    // Matches the bone object's name exactly and gives null when there is no match. A fatal hit on
    // an ordinary body empties the list, so a bone needed after that must be looked up before it.
    static Ref<RagdollDamageReciever> RecieverOn(const Ref<RagdollStatus>& status, const std::string& bone) {
        for (const auto& reciever : status->DamageRecievers()) {
            if (reciever->gameObject().name() == bone)
                return reciever;
        }
        return nullptr;
    }
};

TEST_F(Ragdolls, AHitOnABoneReachesTheStatusScaledByTheBonesFactorAndPushesTheSkeleton) {
    struct Case {
        const char* bone;
        float damage;
        // Health lost after the bone's factor: 20 on the head costs 100, a factor of five, while
        // the other bones here lose just the damage dealt.
        float expectedLoss;
        // Speed in m/s given to the bones that were not struck. Damage of 8 gives 1.6 and 10 gives
        // 2.0, a fifth of the damage, but 30 on the shin gives 3.0, so the push stops growing.
        float push;
        // The struck bone gets one and a half times the common push, such as 3.0 against 2.0.
        float pushOnBone;
    };
    const Case cases[] = {
        {"head", 20.0f, 100.0f, 3.0f, 4.5f},       {"shin.L", 8.0f, 8.0f, 1.6f, 2.4f},
        {"hips", 10.0f, 10.0f, 2.0f, 3.0f},        {"chest", 10.0f, 10.0f, 2.0f, 3.0f},
        {"upper_arm.L", 10.0f, 10.0f, 2.0f, 3.0f}, {"upper_arm.R", 10.0f, 10.0f, 2.0f, 3.0f},
        {"thigh.L", 10.0f, 10.0f, 2.0f, 3.0f},     {"thigh.R", 10.0f, 10.0f, 2.0f, 3.0f},
        {"shin.R", 30.0f, 30.0f, 3.0f, 4.5f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bone);
        // The bodies lie 5 m apart so that one case does not disturb the next. With 500 health the
        // head's loss of 100 is not fatal; with the default 100 it would end the episode before
        // the skeleton could be measured.
        const auto human = KnockDown({x += 5.0f, 0.3f, 0.0f}, Vector3::forward(), 500.0f);
        const auto status = WakeUperOf(human)->GetComponent<RagdollStatus>();
        const auto reciever = RecieverOn(status, c.bone);
        ASSERT_TRUE(reciever);
        const auto bodies = human->CurrentRagdoll()->GetComponentsInChildren<Rigidbody>();
        reciever->OnHit(DamageType::Bullet, nullptr, c.damage, reciever->transform().position(),
                        Vector3::forward(), 0.0f);
        EXPECT_FLOAT_EQ(status->Health.Current, 500.0f - c.expectedLoss);
        // The pushes act in the next physics step; the joints then share them out, but the skeleton's
        // momentum along the shot is what the pushes gave it.
        float expected = 0.0f;
        // Momentum is mass times speed, so a struck bone adds its mass times pushOnBone and the
        // others their mass times push.
        for (const auto& body : bodies)
            expected += body->mass * (body == reciever->BodyPartRigidbody() ? c.pushOnBone : c.push);
        // The run is short, and no ground is added that could take up momentum. Gravity acts along
        // y and the shot along z, so falling does not alter the sum.
        engine.RunFor(0.05f);
        float momentum = 0.0f;
        for (const auto& body : bodies)
            momentum += body->mass * body->velocity().z;
        // The tolerance is two percent of the expected momentum, so it grows with the push.
        EXPECT_NEAR(momentum, expected, expected * 0.02f);
    }
}

// What a bone's contact costs the body: its own bones and slow knocks nothing, the ground only while it
// lies, and a blow never heals whichever way the bodies met.
TEST_F(Ragdolls, ABonesContactsHurtByTheImpactAlongTheNormalExceptItsOwnBonesSlowOnesAndTheGroundWhileRising) {
    struct Case {
        const char* name;
        bool ownBone;
        bool ground;
        RagdollState state;
        // Split by the contact normal, which is up in every case, so the y part is the impact and
        // the x part is sliding.
        Vector3 relativeVelocity;
        float loss;
    };
    const Vector3 up = Vector3::up();
    // The loss is the size of the impact along the normal, whatever its sign: 10 and -10 both cost
    // 10. A velocity of {10, 1, 0} counts as 1 and costs nothing. An impact of 5.9 is free while 8
    // costs the full 8, so the threshold is not subtracted.
    const Case cases[] = {
        {"a box at 10 m/s", false, false, RagdollState::Ragdolled, {0.0f, 10.0f, 0.0f}, 10.0f},
        {"the same the other way", false, false, RagdollState::Ragdolled, {0.0f, -10.0f, 0.0f}, 10.0f},
        {"along the surface", false, false, RagdollState::Ragdolled, {10.0f, 1.0f, 0.0f}, 0.0f},
        {"just under the knock", false, false, RagdollState::Ragdolled, {0.0f, 5.9f, 0.0f}, 0.0f},
        {"its own bone", true, false, RagdollState::Ragdolled, {0.0f, 20.0f, 0.0f}, 0.0f},
        {"the ground while it lies", false, true, RagdollState::Ragdolled, {0.0f, 8.0f, 0.0f}, 8.0f},
        {"the ground while it rises", false, true, RagdollState::BlendToAnim, {0.0f, 8.0f, 0.0f}, 0.0f},
        {"a box while it rises", false, false, RagdollState::BlendToAnim, {0.0f, 8.0f, 0.0f}, 8.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto human = KnockDown({x += 5.0f, 0.3f, 0.0f}, Vector3::forward(), 500.0f);
        const auto status = WakeUperOf(human)->GetComponent<RagdollStatus>();
        const auto chest = RecieverOn(status, "chest");
        ASSERT_TRUE(chest);
        Ref<GameObject> other;
        if (c.ownBone) {
            // The head belongs to the same status as the chest, which is what makes this contact
            // one between the body's own bones.
            other = Ref<GameObject>(RecieverOn(status, "head")->gameObject());
        } else {
            other = GameObject::Create("Other");
            // The layer alone tells ground from a box here; the two objects are otherwise alike.
            other->SetLayer(engine::LayerMask::NameToLayer(c.ground ? "Terrain" : "Default"));
        }
        // The state is forced and no frame runs before the contact, so the wake-up logic cannot
        // move it on in between.
        WakeUperOf(human)->CurrentState = c.state;
        // The contact is handed straight to the callback instead of coming from a collision, which
        // keeps the velocity and the normal exact.
        chest->OnCollisionEnter(test_support::Contact(c.relativeVelocity, up, other));
        EXPECT_FLOAT_EQ(status->Health.Current, 500.0f - c.loss);
    }
}

TEST_F(Ragdolls, AFatalHitKillsTheBodyOnceAndEndsTheEpisode) {
    const auto human = KnockDown({0.0f, 0.3f, 0.0f});
    int deaths = 0;
    human->DiedEvent.Add([&deaths] { ++deaths; });
    const auto wakeUper = WakeUperOf(human);
    const auto status = wakeUper->GetComponent<RagdollStatus>();
    // Fetched before the hit because the death empties the status's list and a later lookup would
    // find nothing.
    const auto head = RecieverOn(status, "head");
    ASSERT_TRUE(EntityManager::Instance().IsLivingRagdoll(status));
    // The head's factor of five makes this 150, more than the 100 health the body has.
    head->OnHit(DamageType::Bullet, nullptr, 30.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_TRUE(status->IsDead());
    EXPECT_TRUE(human->IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(EntityManager::Instance().IsLivingRagdoll(status));
    EXPECT_FALSE(wakeUper->gameObject().activeInHierarchy()) << "the wake-up object went back to its pool";
    EXPECT_TRUE(status->DamageRecievers().empty());

    // Both ways into death are tried again through the references still held: a late hit on a bone
    // and a direct OnDie. Neither may raise DiedEvent a second time or bring the body back.
    head->OnHit(DamageType::Bullet, nullptr, 30.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    status->OnDie();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(human->gameObject().activeSelf()) << "a dead body stays hidden";
}

TEST_F(Ragdolls, ThirtyBodiesLieAtOnceThoughTheBoneMarkersRunOutAndTheLimitIsSaidOnce) {
    // The sink is added before the first knock-down to catch the warning, and removed before the
    // assertions so that one that fails and returns early does not leave it registered.
    const auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    std::vector<Ref<Human>> bodies;
    // Six bodies to a row, 3 m apart: body 13 lies at x = 3, z = 6.
    for (int i = 0; i < 30; ++i)
        bodies.push_back(KnockDown({static_cast<float>(i % 6) * 3.0f, 0.3f, static_cast<float>(i / 6) * 3.0f}));
    engine.RunFor(0.5f);
    engine::Log::RemoveSink(log);

    size_t marked = 0;
    size_t bare = 0;
    Ref<RagdollDamageReciever> bareHead;
    for (const Ref<Human>& body : bodies) {
        ASSERT_TRUE(body->CurrentRagdoll()) << "every body lies as a ragdoll";
        const auto status = WakeUperOf(body)->GetComponent<RagdollStatus>();
        // The receivers are complete for each body whether or not a marker was left for them;
        // running out costs a bone its sensor, not its receiver.
        ASSERT_EQ(status->DamageRecievers().size(), RagdollStatus::SourcedBonesNames.size());
        for (const auto& reciever : status->DamageRecievers()) {
            (reciever->RecieverSensor ? marked : bare) += 1;
            if (!reciever->RecieverSensor && reciever->gameObject().name() == "head")
                bareHead = reciever;
        }
    }
    EXPECT_EQ(marked, 100u) << "the marker pool's maximum";
    // The pool is shared by all thirty bodies, so the bones beyond its hundred markers are the
    // bare ones.
    EXPECT_EQ(bare, 30 * RagdollStatus::SourcedBonesNames.size() - 100);
    // Many bones went without a marker, yet the limit may be logged a single time.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "RagdollBoneSource exceed maximum object count 100"));

    // A bone without its marker still takes its hits.
    ASSERT_TRUE(bareHead);
    const auto status = bareHead->RdStatus;
    // Worth 150 through the head's factor, so it kills a body with 100 health and proves that the
    // hit reached the status.
    bareHead->OnHit(DamageType::Bullet, nullptr, 30.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_TRUE(status->IsDead());
}

TEST_F(Ragdolls, ARagdollAtRestGetsUpTheWayItLiesAndTheBodyStandsWhereItLay) {
    struct Case {
        const char* name;
        Vector3 facing;
        const char* getUp;
        float length;
    };
    const Case cases[] = {
        {"on its back", Vector3::up(), "GetUpFromBack", content::kGetUpFromBackLength},
        {"on its chest", Vector3::down(), "GetUpFromChest", content::kGetUpFromChestLength},
    };
    AddGround(0.0f);
    float x = -10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // x is raised before use, so the bodies lie at -4 and 2, clear of each other.
        const auto human = KnockDown({x += 6.0f, 0.25f, 0.0f}, c.facing);
        const auto wakeUper = WakeUperOf(human);
        // Set on the status and not on the human, so that the 70 read at the end shows health
        // being carried back on the put-back, not the human's old 100.
        wakeUper->GetComponent<RagdollStatus>()->Health.Current = 70.0f;
        const auto ragdoll = human->CurrentRagdoll();
        // The blend starts once the skeleton has come to rest, which takes a varying time, so the
        // state is waited for with a limit instead of running a fixed span.
        ASSERT_TRUE(RunUntil([&] { return wakeUper->CurrentState != RagdollState::Ragdolled; }, 8.0f));
        EXPECT_TRUE(ragdoll->GetComponent<engine::anim::Animator>()->GetBool(c.getUp));
        // The put-back is timed by the length of the chosen clip, so the two ways of getting up
        // must not share one duration.
        EXPECT_FLOAT_EQ(wakeUper->CurrentReplaceTime(), c.length);
        for (const auto& body : ragdoll->GetComponentsInChildren<Rigidbody>())
            EXPECT_TRUE(body->isKinematic) << "the bones follow the animation from the blend on";

        ASSERT_TRUE(RunUntil([&] { return wakeUper->CurrentState == RagdollState::Animated; }, 1.0f));
        // Read while the ragdoll still exists, since the put-back takes it away; the human must
        // then appear within a millimetre of this point.
        const Vector3 lay = wakeUper->RootTransform()->position();
        EXPECT_NEAR(lay.y, 0.0f, 0.05f) << "the root stands on the ground";
        // The half second over the clip's length allows for the put-back falling on a later frame.
        ASSERT_TRUE(RunUntil([&] { return human->gameObject().activeSelf(); }, c.length + 0.5f));
        EXPECT_FALSE(human->CurrentRagdoll());
        EXPECT_LT(Vector3::Distance(human->transform().position(), lay), 1e-3f);
        EXPECT_FLOAT_EQ(human->Health.Current, 70.0f);
        EXPECT_FALSE(human->IsDead());
    }
}

// A ragdoll asleep where it lies: a shot at a bone wakes every part and pushes it, and the body still
// gets up once it is at rest again.
TEST_F(Ragdolls, AHitOnASleepingRagdollWakesAndMovesItAndTheBodyStillGetsUp) {
    AddGround(0.0f);
    // With 500 health the shot of 20 cannot kill, so the body is still able to get up at the end.
    const auto human = KnockDown({0.0f, 0.25f, 0.0f}, Vector3::up(), 500.0f);
    const auto wakeUper = WakeUperOf(human);
    const auto ragdoll = human->CurrentRagdoll()->GetComponent<engine::anim::Ragdoll>();
    ASSERT_TRUE(ragdoll);
    engine.RunFor(0.5f);
    // Sleep is forced after a short settling time and not waited for, because a ragdoll left to
    // come to rest by itself would begin to get up.
    for (const auto& part : ragdoll->parts)
        part.body->Sleep();
    ASSERT_TRUE(ragdoll->isAsleep());
    const auto reciever = RecieverOn(wakeUper->GetComponent<RagdollStatus>(), "chest");
    ASSERT_TRUE(reciever);
    const Vector3 lying = reciever->transform().position();
    reciever->OnHit(DamageType::Bullet, nullptr, 20.0f, lying, Vector3::forward(), 0.0f);
    engine.RunFor(0.1f);
    for (const auto& part : ragdoll->parts)
        EXPECT_FALSE(part.body->IsSleeping()) << part.body->gameObject().name();
    // A hit of 10 on the chest already gives that bone 3 m/s, about 0.3 m in this tenth of a
    // second if nothing held it, so 0.1 m leaves room for the joints and the ground.
    EXPECT_GT(Vector3::Distance(reciever->transform().position(), lying), 0.1f);
    ASSERT_TRUE(RunUntil([&] { return wakeUper->CurrentState != RagdollState::Ragdolled; }, 8.0f));
    ASSERT_TRUE(RunUntil([&] { return human->gameObject().activeSelf(); }, 5.0f));
    EXPECT_FALSE(human->CurrentRagdoll());
}

TEST_F(Ragdolls, WithNoGroundBelowTheRisingBodyKeepsItsHeight) {
    // Ground the probe does not see.
    const auto ground = AddGround(0.0f);
    // The bones must still collide with this layer, or the body would fall and never rest; it is
    // the search for ground under the rising body that passes it by.
    ground->SetLayer(0);
    const auto human = KnockDown({0.0f, 0.25f, 0.0f}, Vector3::up());
    const auto wakeUper = WakeUperOf(human);
    ASSERT_TRUE(RunUntil([&] { return wakeUper->CurrentState == RagdollState::Animated; }, 8.0f));
    // A loose bound, meant to catch a root dropped far below and not to fix its exact height.
    EXPECT_GT(wakeUper->RootTransform()->position().y, -1.0f);
}

TEST_F(Ragdolls, AHitWhileGettingUpKnocksAnNpcDownAgainButNotDuringTheBlend) {
    AddGround(0.0f);
    const auto human = KnockDown({0.0f, 0.25f, 0.0f}, Vector3::up());
    const auto wakeUper = WakeUperOf(human);
    const auto status = wakeUper->GetComponent<RagdollStatus>();
    ASSERT_TRUE(RunUntil([&] { return wakeUper->CurrentState == RagdollState::BlendToAnim; }, 8.0f));
    // One point of damage, so that neither this hit nor the next can kill. During the blend it
    // must leave the state as it is.
    status->OnHit(DamageType::Bullet, nullptr, 1.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::BlendToAnim);
    ASSERT_TRUE(RunUntil([&] { return wakeUper->CurrentState == RagdollState::Animated; }, 1.0f));
    // The same hit once the clip is playing throws the body back to Ragdolled.
    status->OnHit(DamageType::Bullet, nullptr, 1.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    // Runs past the moment the first put-back was due; had it stayed scheduled, the human would be
    // active by now.
    engine.RunFor(content::kGetUpFromBackLength + 0.2f);
    EXPECT_FALSE(human->gameObject().activeSelf()) << "the put-back was cancelled";
    // The whole course of resting, blending and playing the clip starts over, hence the long
    // limit.
    EXPECT_TRUE(RunUntil([&] { return human->gameObject().activeSelf(); }, 10.0f))
        << "and it gets up again later";
}

TEST_F(Ragdolls, ARagdollOnTheFloorOfDeepWaterDrownsTheBodyAndStops) {
    AddGround(-3.0f);
    AddWater(0.0f, 3.5f);
    // A quarter of a metre above the floor, as the bodies on dry ground are placed, so it soon
    // lies on the bottom.
    const auto human = KnockDown({0.0f, -2.75f, 0.0f}, Vector3::up());
    int deaths = 0;
    human->DiedEvent.Add([&deaths] { ++deaths; });
    // Kept so that the ragdoll can still be checked after the death.
    const auto ragdoll = human->CurrentRagdoll();
    ASSERT_TRUE(RunUntil([&] { return human->IsDead(); }, 1.0f));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(human->gameObject().activeSelf());
    EXPECT_TRUE(ragdoll->activeSelf()) << "the drowned body lies on as a ragdoll";
    // The body goes on lying in the water, so running further shows that drowning does not kill it
    // again.
    engine.RunFor(0.5f);
    EXPECT_EQ(deaths, 1);
}

TEST_F(Ragdolls, DrowningALivingRagdollKillsAtOnceAndStopsEveryBone) {
    const auto human = KnockDown({0.0f, 0.3f, 0.0f});
    const auto status = WakeUperOf(human)->GetComponent<RagdollStatus>();
    // Collected before the death, so that the check on the bones does not depend on what the human
    // still refers to.
    const auto bodies = human->CurrentRagdoll()->GetComponentsInChildren<Rigidbody>();
    ASSERT_FALSE(bodies.empty());
    // Moving, so that stopping them shows.
    for (const auto& body : bodies)
        body->SetVelocity({0.0f, -2.0f, 1.0f});
    // No frame runs between this call and the checks, so the death and the stopping have to happen
    // inside it.
    status->Drowning(-1.0f, 1.0f);
    EXPECT_TRUE(status->IsDead());
    EXPECT_TRUE(human->IsDead());
    for (const auto& body : bodies)
        EXPECT_EQ(body->velocity(), Vector3::zero());
    // A second call on a dead status has to pass without bringing the body back.
    status->Drowning(-1.0f, 1.0f);
    EXPECT_TRUE(human->IsDead());
}

TEST_F(Ragdolls, AHumanoidHitByAHeavyBoxLiesAndGetsUpAgain) {
    AddGround(0.0f);
    const auto human = AddHumanoid("Pedestrian", {0.0f, 0.0f, 0.0f});
    // Lets the humanoid settle on the ground first, so that the knock comes from the box and not
    // from its own landing.
    engine.RunFor(0.5f);
    const auto box = GameObject::Create("Heavy box");
    box->SetLayer(content::layers::BigDynamic);
    // With an edge of 1.5 the box's underside is 0.01 above the ground, so it does not start in
    // contact with it. Its front face is at x = -0.55, and at 6 m/s it covers that distance in
    // about a tenth of a second.
    box->transform().SetPosition({-1.3f, 0.76f, 0.0f});
    box->AddComponent<engine::physics::BoxCollider>()->size = {1.5f, 1.5f, 1.5f};
    const auto body = box->AddComponent<Rigidbody>();
    body->mass = 400.0f;
    body->SetVelocity({6.0f, 0.0f, 0.0f});

    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(human->CurrentRagdoll()); }, 1.0f));
    // Tells a knock-down by contact from the direct ReplaceOnRagdoll call the other tests use.
    EXPECT_EQ(human->LastDamageType, DamageType::Collision);
    EXPECT_FALSE(human->gameObject().activeSelf());
    const auto hips = Human::GetHipsTransform(human->CurrentRagdoll());
    engine.RunFor(1.0f);
    EXPECT_LT(hips->position().y, 0.5f) << "it lies";
    EXPECT_TRUE(RunUntil([&] { return human->gameObject().activeSelf(); }, 15.0f));
    EXPECT_FALSE(human->IsDead());
    EXPECT_FALSE(human->CurrentRagdoll());
}

}  // namespace

namespace {

class PlayerRagdoll : public Ragdolls {
protected:
    // The order matters: the managers exist and the robot is made the player before the
    // knock-down, so that it is handled as the player's and uses the ragdoll PlayerManager holds.
    // Tests of this fixture therefore begin with the robot already lying.
    PlayerRagdoll() {
        GameObject::Create("Camera")->AddComponent<Game::Character::CameraManager>();
        GameObject::Create("PlayerManager")
            ->AddComponent<Game::Character::CharacterController::PlayerManager>();
        robot = AddHumanoid("Robot", {0.0f, 0.3f, 0.0f}, Faction::Player);
        interactions->SetPlayer(robot);
        robot->ReplaceOnRagdoll(true, false);
    }

    Ref<Human> robot;
};

TEST_F(PlayerRagdoll, ThePlayerLiesAsItsCommonRagdollAndEachHitCostsItTheSameHealthAsTheStatus) {
    const auto ragdoll = robot->CurrentRagdoll();
    ASSERT_TRUE(ragdoll);
    // The player uses the one ragdoll kept by PlayerManager, so the two references must be the
    // same object.
    EXPECT_EQ(ragdoll, Game::Character::CharacterController::PlayerManager::Instance().PlayerRagdoll());
    const auto wakeUper = WakeUperOf(robot);
    const auto status = wakeUper->GetComponent<RagdollStatus>();
    EXPECT_FLOAT_EQ(status->CanNotWakeUpSpeed(), RagdollStatus::CanNotWakeUpSpeedPlayer);
    // Half of the bullet damage is taken off, which shows that the player's loss is counted after
    // the defence and not from the raw hit.
    status->Defence.SetValue(DamageType::Bullet, 0.5f);
    RecieverOn(status, "head")
        ->OnHit(DamageType::Bullet, nullptr, 4.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    // 4 on the head is 20 before defence and 10 after it, for both.
    EXPECT_FLOAT_EQ(status->Health.Current, 90.0f);
    // The player's own health drops with the hit itself, without waiting for the put-back.
    EXPECT_FLOAT_EQ(robot->Health.Current, 90.0f);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
}

TEST_F(PlayerRagdoll, ThePlayersRagdollIsNeverAnAutoAimTargetAnNpcsIs) {
    using Game::Character::CharacterController::TargetManager;
    const auto npc = KnockDown({5.0f, 0.3f, 0.0f});
    // Pairs each body with the answer expected for it, so the same checks run for the player and
    // for an ordinary body.
    for (const auto& [body, players] : {std::pair{robot, true}, std::pair{npc, false}}) {
        const auto status = WakeUperOf(body)->GetComponent<RagdollStatus>();
        EXPECT_EQ(TargetManager::IsPlayersBody(status), players) << body->gameObject().name();
        // With an empty list the loop below would check nothing and still pass.
        ASSERT_FALSE(status->DamageRecievers().empty());
        for (const auto& bone : status->DamageRecievers())
            EXPECT_EQ(TargetManager::IsPlayersBody(bone), players) << bone->gameObject().name();
    }
}

TEST_F(PlayerRagdoll, APlayerKilledWhileItLiesNeverGetsUp) {
    AddGround(0.0f);
    const auto wakeUper = WakeUperOf(robot);
    const auto status = wakeUper->GetComponent<RagdollStatus>();
    // A light last blow: the skeleton lies still enough to get up, were it alive.
    status->Health.Current = 1.0f;
    // The chest takes damage unscaled, so 2 is enough to end the 1 health left.
    RecieverOn(status, "chest")
        ->OnHit(DamageType::Bullet, nullptr, 2.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    ASSERT_TRUE(robot->IsDead());
    // Whoever asks it to (the wake-up check, a rope's pull), it stays down.
    wakeUper->SetRagdollWakeUpStatus(true);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    // Longer than the 8 seconds the other tests allow a lying body to start rising, so a late
    // wake-up would show.
    engine.RunFor(10.0f);
    EXPECT_EQ(wakeUper->CurrentState, RagdollState::Ragdolled);
    EXPECT_FALSE(robot->gameObject().activeSelf());
}

TEST_F(PlayerRagdoll, AKilledPlayerLeavesTheEpisodeToItsDeathHandling) {
    const auto wakeUper = WakeUperOf(robot);
    const auto status = wakeUper->GetComponent<RagdollStatus>();
    RecieverOn(status, "chest")
        ->OnHit(DamageType::Bullet, nullptr, 500.0f, Vector3::zero(), Vector3::forward(), 0.0f);
    EXPECT_TRUE(robot->IsDead());
    // An ordinary body's death sends this object back to its pool at once; the player's leaves it
    // in place until DeInitRagdoll is called.
    EXPECT_TRUE(wakeUper->gameObject().activeInHierarchy())
        << "the wake-up object still hangs under the hips";
    // Stands in for the player's death handling, which has to end the episode itself.
    wakeUper->DeInitRagdoll(true, false);
    EXPECT_FALSE(wakeUper->gameObject().activeInHierarchy());
}

}  // namespace
