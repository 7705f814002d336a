// The fighting NPC's body driver: ground, friction, turning and the animator's attack parameters.

#include "game/npc/smart/SmartHumanoidAnimationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/attack/MeleeAttackState.h"
#include "game/character/damage/HitEntity.h"
#include "tests/game/npc/SmartNpcFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Enemy::SmartHumanoidAnimationController;
using Input = SmartHumanoidAnimationController::Input;
using Game::Character::CharacterController::MeleeAttackState;

// Body must be called before the other helpers, since they all go through the fighter it stores.
// The fighter's controller sits on a child object, while the rigidbody, the collider and the
// BaseNPC component are on its parent, which the tests call the root.
class SmartHumanoidAnimationControllerTest : public SmartNpcFixture {
protected:
    // A fighter with nobody about, whose body is driven only by the records given here.
    Ref<SmartHumanoidAnimationController> Body(std::string_view npcTemplate = content::kGangBatterTemplate,
                                               const Vector3& at = {0.0f, 0.0f, 0.0f}) {
        fighter = Fighter(at, npcTemplate);
        // Switched off before the frames run, so that the controller's own updates do not drive
        // the body during them or between a test's calls to Move.
        fighter->SetEnabled(false);
        engine.RunFrames(3);
        return fighter->AnimationController;
    }
    // A record with no attack and with both moves left as Input makes them. Tests that need a
    // stride or a blow start from it and overwrite those members.
    static Input Standing(const Vector3& lookPos) {
        Input input;
        input.LookPos = lookPos;
        input.AttackState.MeleeAttackState = MeleeAttackState::None;
        return input;
    }
    Ref<engine::physics::Rigidbody> Rigidbody() const {
        return fighter->transform().parent()->gameObject().GetComponent<engine::physics::Rigidbody>();
    }
    Ref<engine::physics::Collider> Capsule() const {
        return fighter->transform().parent()->gameObject().GetComponent<engine::physics::Collider>();
    }
    // Dereferences the NPC's animator without a check, so the fighter must come from a template
    // that has one.
    engine::anim::Animator& Animator() const {
        return *fighter->transform().parent()->gameObject().GetComponent<Game::Enemy::BaseNPC>()->NPCAnimator;
    }

    // Replaced at each call of Body. In tests that loop over cases, the fighters of earlier cases
    // stay in the scene.
    Ref<Game::Enemy::SmartHumanoidController> fighter;
};

// The same body gets both records, so the second half also shows that the grip is let go: the
// material must change from high to zero friction as soon as a record carries a move of 0.8.
TEST_F(SmartHumanoidAnimationControllerTest, AStandingBodyGripsTheGroundAndAMovingOneSlides) {
    const auto body = Body();
    body->Move(Standing(Vector3(0.0f, 1.4f, 5.0f)));
    EXPECT_TRUE(body->OnGround());
    EXPECT_EQ(Capsule()->sharedMaterial, body->HighFrictionMaterial);
    EXPECT_FLOAT_EQ(Rigidbody()->velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(Rigidbody()->velocity().z, 0.0f);
    Input moving = Standing(Vector3(0.0f, 1.4f, 5.0f));
    moving.CamMove = Vector3(0.0f, 0.0f, 0.8f);
    body->Move(moving);
    EXPECT_EQ(Capsule()->sharedMaterial, body->ZeroFrictionMaterial);
    EXPECT_TRUE(Animator().GetBool("IsMoving"));
}

TEST_F(SmartHumanoidAnimationControllerTest, AStandingBodyTurnsOnItsOwnOnlyToALookPointFarToItsSide) {
    struct Case {
        float degrees;
        float turn;
    };
    // The first case expects 150 * 2 * 0.001 = 0.3. At 90 degrees the look point is not yet far
    // enough to the side, and the turn stays at zero.
    const Case cases[] = {{150.0f, 150.0f * 2.0f * 0.001f}, {90.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const auto body = Body();
        const auto& root = fighter->transform().parent();
        // The angle is added to the root's present yaw, so the look point is off by that much
        // whatever way the body was spawned. Sine goes to x and cosine to z because a yaw of 0
        // faces along z.
        const float radians = (root->eulerAngles().y + c.degrees) * engine::Mathf::Deg2Rad;
        body->Move(Standing(root->position() + Vector3(std::sin(radians), 0.0f, std::cos(radians)) * 5.0f));
        EXPECT_NEAR(body->TurnAmount(), c.turn, 1e-3f);
    }
}

// The body is grounded first, because what is tested is whether that state survives. At 3 m up, a
// true OnGround can only be the value kept from the earlier call, not a new find.
TEST_F(SmartHumanoidAnimationControllerTest, ABodyRisingFastKeepsItsGroundStateAndSticksToNothing) {
    const auto body = Body();
    body->Move(Standing(Vector3(0.0f, 1.4f, 5.0f)));
    ASSERT_TRUE(body->OnGround());
    fighter->transform().parent()->SetPosition(Vector3(0.0f, 3.0f, 0.0f));
    Rigidbody()->SetVelocity(Vector3(0.0f, 2.5f, 0.0f));
    body->Move(Standing(Vector3(0.0f, 4.0f, 5.0f)));
    EXPECT_TRUE(body->OnGround()) << "rising at 2.5 the ground is not looked for";
    // Same height, slightly slower: 2.4 is below the limit, so the ground is looked for again and
    // the kept state is lost.
    Rigidbody()->SetVelocity(Vector3(0.0f, 2.4f, 0.0f));
    body->Move(Standing(Vector3(0.0f, 4.0f, 5.0f)));
    EXPECT_FALSE(body->OnGround()) << "slower, the body finds no ground under it 3 m up";
}

// The probe's hits come nearest first: the body is pulled onto the nearest solid one, past triggers.
TEST_F(SmartHumanoidAnimationControllerTest, AStandingBodyIsPulledOntoTheNearestSolidGroundPastTriggers) {
    struct Case {
        const char* name;
        bool trigger;
        float slabBottom;
        float slabTop;
        float rootHeight;
        float groundHeight;
    };
    // In the first case the trigger's top at 0.2 lies above the feet at 0.12 and yet is a
    // candidate, because the search starts above the feet. The body must still go down towards 0.
    // In the second case the slab's top at 0.08 is 0.01 under the feet and wins over the ground at
    // 0.
    const Case cases[] = {
        {"a trigger just above the feet is passed over", true, 0.14f, 0.2f, 0.12f, 0.0f},
        {"a solid slab under the feet is stood on, not the ground below", false, 0.0f, 0.08f, 0.09f, 0.08f},
    };
    // Each case has its own place, at x = -10 and then 0, because slabs and fighters of earlier
    // cases are not removed. The slabs are 2 m wide, so they cannot reach a neighbour.
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        const auto body = Body(content::kGangBatterTemplate, Vector3(x, 0.0f, 0.0f));
        const auto& root = fighter->transform().parent();
        const auto slab = engine::GameObject::Create("Slab");
        slab->SetLayer(content::layers::Terrain);
        slab->transform().SetPosition({x, 0.5f * (c.slabBottom + c.slabTop), 0.0f});
        const auto box = slab->AddComponent<engine::physics::BoxCollider>();
        box->size = {2.0f, c.slabTop - c.slabBottom, 2.0f};
        box->isTrigger = c.trigger;
        slab->SetStatic(true);
        root->SetPosition({x, c.rootHeight, 0.0f});
        // A leftover upward speed could keep the body from looking for the ground at all.
        Rigidbody()->SetVelocity(Vector3::zero());
        body->Move(Standing(Vector3(x, 1.4f, 5.0f)));
        EXPECT_TRUE(body->OnGround());
        // The longest way the body may be moved in one call. The expected height goes from the
        // root's towards the ground's by that much at most and stops there: from 0.09 it is the
        // larger of 0.08 and 0.09 - pull.
        const float pull = engine::Time::deltaTime() * body->GroundStickyEffect;
        const float expected = c.rootHeight > c.groundHeight ? std::max(c.groundHeight, c.rootHeight - pull)
                                                             : std::min(c.groundHeight, c.rootHeight + pull);
        EXPECT_NEAR(root->position().y, expected, 1e-4f);
    }
}

// The ground the body is held to is the nearest solid hit of a plain search for every hit under it,
// however many triggers lie in between: the body lands on its point to the bit, or finds no ground
// where that search finds none.
TEST_F(SmartHumanoidAnimationControllerTest, TheGroundHeldToIsTheNearestSolidHitOfAFullSearchBelow) {
    struct Slab {
        float bottom;
        float top;
        bool trigger;
        int layer;
    };
    struct Case {
        const char* name;
        float rootHeight;
        std::vector<Slab> slabs;
    };
    const int terrain = content::layers::Terrain;
    const int statics = content::layers::SimpleStaticObject;
    std::vector<Slab> stacked;
    // Seven thin triggers with gaps between them, the lowest from 0.01 to 0.02 and the highest
    // from 0.10 to 0.11, so all of them lie between the ground at 0 and the feet at 0.12.
    for (int i = 0; i < 7; ++i)
        stacked.push_back({0.01f + 0.015f * static_cast<float>(i), 0.02f + 0.015f * static_cast<float>(i), true, terrain});
    // The slabs with one top give two solid hits at the same height, 0.06. Where the feet sink in,
    // the root at 0.05 is below the slab's top at 0.08 and has to be raised. In the last case the
    // probe starts at 0.55 and ends at 0.05, just short of the ground.
    const Case cases[] = {
        {"the ground alone", 0.12f, {}},
        {"a trigger just above the feet", 0.12f, {{0.14f, 0.2f, true, terrain}}},
        {"seven triggers stacked between the feet and the ground", 0.12f, stacked},
        {"a solid slab under a trigger", 0.15f, {{0.0f, 0.05f, false, statics}, {0.07f, 0.1f, true, terrain}}},
        {"two solid slabs with one top", 0.1f, {{0.0f, 0.06f, false, terrain}, {0.02f, 0.06f, false, statics}}},
        {"a solid slab the feet sink into", 0.05f, {{0.0f, 0.08f, false, terrain}}},
        {"nothing within reach", 0.45f, {}},
    };
    // The seven cases stand 6 m apart, from x = -19 to x = 17, out of reach of each other's slabs.
    float x = -25.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 6.0f;
        const auto body = Body(content::kGangBatterTemplate, Vector3(x, 0.0f, 0.0f));
        const auto& root = fighter->transform().parent();
        for (const Slab& slab : c.slabs) {
            const auto object = engine::GameObject::Create("Slab");
            object->SetLayer(slab.layer);
            object->transform().SetPosition({x, 0.5f * (slab.bottom + slab.top), 0.0f});
            const auto box = object->AddComponent<engine::physics::BoxCollider>();
            box->size = {2.0f, slab.top - slab.bottom, 2.0f};
            box->isTrigger = slab.trigger;
            object->SetStatic(true);
        }
        root->SetPosition({x, c.rootHeight, 0.0f});
        Rigidbody()->SetVelocity(Vector3::zero());
        // Copied before Move, which shifts the root; both the probe and the expected position need
        // the place it started from.
        const Vector3 from = root->position();
        // Starts 0.1 above the feet, so that ground the feet have sunk into by less than that is
        // still met from above.
        const engine::Ray probe(from + Vector3::up() * 0.1f, Vector3::down());
        const auto hits = engine::physics::Physics::RaycastAll(probe, 0.5f, body->GroundLayerMask,
                                                               engine::physics::QueryTriggerInteraction::Collide);
        // The first hit that is no trigger is the nearest solid one, because the hits are ordered
        // by distance.
        const auto ground = std::find_if(hits.begin(), hits.end(), [](const auto& hit) { return !hit.isTrigger; });
        // Guards the set-up: in every case but the last the probe must meet something, or the
        // comparison below would pass without testing a hit.
        ASSERT_EQ(hits.empty(), std::string_view(c.name) == "nothing within reach");
        body->Move(Standing(Vector3(x, 1.4f, 5.0f)));
        ASSERT_EQ(body->OnGround(), ground != hits.end());
        // Gravity is off while the body is held to the ground and back on as soon as no ground is
        // found.
        EXPECT_EQ(Rigidbody()->useGravity, ground == hits.end());
        if (ground == hits.end())
            continue;
        // No frame runs between Move and this line, so deltaTime is the one that Move used. That
        // is what allows the exact comparison of the coordinates.
        const Vector3 held =
            Vector3::MoveTowards(from, ground->point, engine::Time::deltaTime() * body->GroundStickyEffect);
        EXPECT_EQ(root->position().x, held.x);
        EXPECT_EQ(root->position().y, held.y);
        EXPECT_EQ(root->position().z, held.z);
    }
}

// Held to the ground the body stands upright, turned about the vertical as its root was, every frame:
// also when the root comes back to a rotation it had before, or to another with the same heading.
TEST_F(SmartHumanoidAnimationControllerTest, ABodyHeldToTheGroundStandsUprightTurnedAsItsRootWas) {
    const auto body = Body();
    const auto& root = fighter->transform().parent();
    struct Case {
        const char* name;
        engine::Quaternion rotation;
        float yaw;
    };
    // The order matters. Each Move stands the root upright, so setting the same leaning rotation
    // again is real work: a body that skipped it because the rotation equals an earlier one would
    // be left leaning. The third case changes the lean but not the heading, and the last returns
    // to a rotation after another heading came between.
    const Case cases[] = {
        {"leaning forward, heading 30", engine::Quaternion::Euler(10.0f, 30.0f, 0.0f), 30.0f},
        {"the same again", engine::Quaternion::Euler(10.0f, 30.0f, 0.0f), 30.0f},
        {"leaning sideways, the same heading", engine::Quaternion::Euler(0.0f, 30.0f, 8.0f), 30.0f},
        {"heading 120", engine::Quaternion::Euler(0.0f, 120.0f, 0.0f), 120.0f},
        {"back to the first", engine::Quaternion::Euler(10.0f, 30.0f, 0.0f), 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->SetRotation(c.rotation);
        Rigidbody()->SetVelocity(Vector3::zero());
        const float radians = c.yaw * engine::Mathf::Deg2Rad;
        // The look point lies straight along the expected heading, for 30 degrees at about (2.5,
        // 1.4, 4.33), so the body has no cause to turn and its yaw can be compared with the
        // case's.
        const Vector3 look(std::sin(radians) * 5.0f, 1.4f, std::cos(radians) * 5.0f);
        body->Move(Standing(root->position() + look));
        ASSERT_TRUE(body->OnGround());
        // For an upright body the rotated up vector is (0, 1, 0), so a y close to 1 rules out any
        // lean, forwards or sideways.
        const Vector3 up = root->rotation() * Vector3::up();
        EXPECT_NEAR(up.y, 1.0f, 1e-4f);
        const Vector3 ahead = root->rotation() * Vector3::forward();
        EXPECT_NEAR(std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg, c.yaw, 1.0f);
    }
}

// The heading the upright rotation is made from is the yaw of the rotation's Euler angles to the bit:
// leaning, upside down, straight up or down, unnormalised, with signed zeros, and a spread of others.
TEST_F(SmartHumanoidAnimationControllerTest, TheHeadingIsTheYawOfTheEulerAnglesToTheBit) {
    using engine::Quaternion;
    // Pitches at or next to 90 and -90 are the hard ones, since yaw and roll then turn about the
    // same axis. Among the raw values, {0, 1, 0, 0} is a half turn about the vertical and {0, 2,
    // 0, 2} a turn of 90 degrees at about 2.83 times unit length.
    std::vector<Quaternion> rotations = {
        Quaternion::identity(),
        Quaternion::Euler(10.0f, 30.0f, 0.0f),
        Quaternion::Euler(0.0f, 120.0f, 8.0f),
        Quaternion::Euler(0.0f, 359.999f, 0.0f),
        Quaternion::Euler(0.0f, -0.001f, 0.0f),
        Quaternion::Euler(90.0f, 40.0f, 0.0f),
        Quaternion::Euler(-90.0f, 200.0f, 30.0f),
        Quaternion::Euler(89.9995f, 75.0f, 12.0f),
        Quaternion::Euler(180.0f, 45.0f, 180.0f),
        {-0.0f, 0.0f, -0.0f, 1.0f},
        {0.0f, -0.0f, 0.0f, -1.0f},
        {0.0f, 1.0f, 0.0f, 0.0f},
        {0.0f, 2.0f, 0.0f, 2.0f},
        {1e-9f, 0.0f, 0.0f, 1e-9f},
    };
    // A fixed seed gives the same rotations on each run, so a failure can be repeated. The
    // unsigned product wraps around by rule, without undefined behaviour.
    uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. Divided by 2^24 they lie in [0, 1), which is
        // stretched to [-1, 1): 0 gives -1 and 8388608 gives 0.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    // The four calls stand in a braced list, which C++ evaluates from left to right, so x, y, z
    // and w take the numbers in a fixed order. The results are in general not of unit length.
    for (int i = 0; i < 200; ++i)
        rotations.push_back({next(), next(), next(), next()});
    for (const Quaternion& rotation : rotations) {
        SCOPED_TRACE(testing::Message() << rotation.x << " " << rotation.y << " " << rotation.z << " " << rotation.w);
        // Comparing the bits tells 0.0 from -0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(SmartHumanoidAnimationController::Heading(rotation)),
                  std::bit_cast<uint32_t>(rotation.eulerAngles().y));
    }
}

// The body's turn about the vertical is Euler(0, angle, 0) to the bit, and so is the turn it is rotated by.
TEST_F(SmartHumanoidAnimationControllerTest, TheTurnAboutTheVerticalIsTheEulerTurnToTheBit) {
    using engine::Quaternion;
    std::vector<float> angles = {0.0f, -0.0f, 1e-7f, -3e-5f, 0.25f, 45.0f, 90.0f, -90.0f, 180.0f, -180.0f,
                                 270.0f, 359.99f, 720.5f, -1234.5f, 1e6f};
    uint32_t seed = 777u;
    for (int i = 0; i < 200; ++i) {
        // The same kind of generator, with its [0, 1) range moved and scaled to angles from -20 up
        // to 20 degrees.
        seed = seed * 1664525u + 1013904223u;
        angles.push_back((static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f) * 40.0f);
    }
    const auto bits = [](const Quaternion& q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    // Both objects start from one tilted rotation and take the same angles one after another. The
    // results build on each other, so a difference in any step would be carried into the next
    // ones.
    engine::GameObject& turned = *engine::GameObject::Create("Turned");
    engine::GameObject& rotated = *engine::GameObject::Create("Rotated");
    turned.transform().SetLocalRotation(Quaternion::Euler(3.0f, 20.0f, -4.0f));
    rotated.transform().SetLocalRotation(Quaternion::Euler(3.0f, 20.0f, -4.0f));
    for (const float angle : angles) {
        SCOPED_TRACE(angle);
        EXPECT_EQ(bits(SmartHumanoidAnimationController::TurnAboutVertical(angle)),
                  bits(Quaternion::Euler(0.0f, angle, 0.0f)));
        // The turn is multiplied on the right, which makes it a turn about the object's own
        // vertical, as Rotate does it, and not about the parent's.
        turned.transform().SetLocalRotation(turned.transform().localRotation() *
                                            SmartHumanoidAnimationController::TurnAboutVertical(angle));
        rotated.transform().Rotate(Vector3(0.0f, angle, 0.0f));
        EXPECT_EQ(bits(turned.transform().localRotation()), bits(rotated.transform().localRotation()));
    }
}

TEST_F(SmartHumanoidAnimationControllerTest, AMeleeRequestPlaysTheBlowAndARobotSmashesWhenNobodyStandsInFront) {
    struct Case {
        const char* name;
        std::string_view npcTemplate;
        bool smashTemplate;
        bool playerInFront;
        bool smash;
    };
    // The third case meets all the conditions of a smash, and each of the others takes one away:
    // the robot, the smash prefab or the empty space ahead.
    const Case cases[] = {
        {"a body not tagged Robot never smashes", content::kGangBatterTemplate, true, false, false},
        {"a robot without a smash strikes", content::kGangRobotTemplate, false, false, false},
        {"a robot with a smash and nobody ahead smashes", content::kGangRobotTemplate, true, false, true},
        {"a robot with the player 5 m ahead strikes", content::kGangRobotTemplate, true, true, false},
    };
    float x = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        const auto body = Body(c.npcTemplate, Vector3(x, 0.0f, 0.0f));
        const auto& root = fighter->transform().parent();
        // Set in both directions, because a template may bring a prefab of its own, which would
        // spoil the case without a smash.
        body->SmashPrefab = c.smashTemplate ? engine::GameObject::Create("Smash") : Ref<engine::GameObject>();
        if (c.playerInFront) {
            const auto player = engine::GameObject::Create("PlayerBox");
            player->SetTag("Player");
            player->transform().SetPosition(root->position() + root->forward() * 3.0f + Vector3(0.0f, 3.0f, 0.0f));
            player->AddComponent<engine::physics::BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
            engine.RunFrames(1);
        }
        Input strike = Standing(root->position() + root->forward() * 5.0f);
        strike.AttackState.MeleeAttackState = MeleeAttackState::DoubleArmHit1;
        strike.AttackState.MeleeWeaponType = Game::Weapons::MeleeWeapon::MeleeWeaponType::DoubleHand;
        body->Move(strike);
        EXPECT_EQ(Animator().GetBool("DoMelee"), !c.smash) << "a smash is asked for without the blow's flag";
        EXPECT_EQ(Animator().GetBool("DoSmash"), c.smash);
        // The blow's number is compared for a strike alone; for a smash the test makes no claim
        // about it.
        if (!c.smash) {
            EXPECT_EQ(Animator().GetInteger("Melee"), static_cast<int32_t>(MeleeAttackState::DoubleArmHit1));
        }
    }
}

// The smash clip's event reaches the model that carries the animator; the NPC's root sets off the blast,
// which hurts what stands ahead.
TEST_F(SmartHumanoidAnimationControllerTest, ARobotsSmashClipSetsOffItsGroundSmashBlastAheadOfIt) {
    // Unlike the test above, this one keeps the prefab that the template brings, so the template's
    // own wiring is covered too.
    const auto body = Body(content::kGangRobotTemplate);
    const auto& root = fighter->transform().parent();
    ASSERT_TRUE(body->SmashPrefab) << "the robots' controller names its smash";
    const auto target = engine::GameObject::Create("Target");
    target->SetLayer(content::layers::Character);
    target->transform().SetPosition(root->position() + root->forward() * 2.0f + Vector3(0.0f, 0.3f, 0.0f));
    target->AddComponent<engine::physics::BoxCollider>()->size = Vector3::one() * 0.5f;
    const auto victim = target->AddComponent<HitEntity>();
    // Starts at full health, so any loss at the end shows that the blast arrived.
    victim->Health.Setup(100.0f, 100.0f);
    engine.RunFor(0.5f);
    Input strike = Standing(root->position() + root->forward() * 5.0f);
    strike.AttackState.MeleeAttackState = MeleeAttackState::DoubleArmHit1;
    strike.AttackState.MeleeWeaponType = Game::Weapons::MeleeWeapon::MeleeWeaponType::DoubleHand;
    // The request stands for a few frames, as an attack does.
    for (int frame = 0; frame < 6; ++frame) {
        body->Move(strike);
        ASSERT_TRUE(Animator().GetBool("DoSmash"));
        engine.RunFrames(1);
    }
    // Ends the request, then leaves 1.5 s for the clip to reach its event and for the blast to do
    // its damage.
    body->Move(Standing(root->position() + root->forward() * 5.0f));
    engine.RunFor(1.5f);
    EXPECT_LT(victim->Health.Current, 100.0f) << "the smash's blast hurt nothing ahead";
}

TEST_F(SmartHumanoidAnimationControllerTest, WhileAimingTheTurnIsNotWrittenAndTheStrideComesFromTheInputMove) {
    const auto body = Body();
    // A marker value: if Move wrote the turn, 0.25 would be replaced.
    Animator().SetFloat("Turn", 0.25f);
    Input aiming = Standing(Vector3(5.0f, 1.4f, 0.0f));
    aiming.AttackState.Aim = true;
    // Kept tiny beside the input move, so the two sources cannot be confused: a stride taken from
    // here would be near 0.01 and not 1.0 and 0.3. The forward part comes from the input move's y,
    // not its z.
    aiming.CamMove = Vector3(0.01f, 0.0f, 0.0f);
    aiming.InputMove = Vector3(1.0f, 0.3f, 0.0f);
    body->Move(aiming);
    EXPECT_FLOAT_EQ(body->StrafeAmount(), 1.0f);
    EXPECT_FLOAT_EQ(body->ForwardAmount(), 0.3f);
    EXPECT_FLOAT_EQ(Animator().GetFloat("Turn"), 0.25f);
    EXPECT_TRUE(Animator().GetBool("Strafe"));
}

}  // namespace
}  // namespace game_test
