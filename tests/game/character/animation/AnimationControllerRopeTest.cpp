/*
 * Checks the rope shot from the button press to its result: a flight to a climbable wall, a pull
 * on something loose, or a miss that just shows the rope. A shot is one step with the button down,
 * after which the state reads FlyStarting, DragStarting or Default. The flight or pull itself
 * follows about half a second later, which is why most tests run 0.6 s before they look at
 * velocities. The fixture wires the masks, rope and climbing sensors to one body, and a derived
 * fixture feeds contacts to a body in mid-flight.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/moves/ClimbingSensors.h"
#include "game/character/rope/Rope.h"
#include "game/vehicles/DrivableVehicle.h"
#include "tests/game/character/animation/AnimationFixture.h"
#include "tests/support/Contacts.h"
#include "tests/support/VectorNear.h"
#include "game/world/props/PseudoDynamicObject.h"

namespace {

using engine::Vector3;
using game_test::AnimationFixture;
using Controller = Game::Character::CharacterController::AnimationController;
using AnimState = Controller::AnimState;
using RopeShootState = Controller::RopeShootState;

// A vehicle kind that counts the rope's pulls.
class PulledVehicle : public Game::Vehicle::DrivableVehicle {
    ENGINE_COMPONENT(PulledVehicle)

public:
    // Counting the calls, rather than noting that one came, lets a test tell a single release from
    // one repeated during the pull.
    void OnRopeDrag() override { ++pulls; }
    int pulls = 0;
};

// The scale climbs from 8 at 10 m to 24 at 50 m and is back to 0 at 100 m. Past that it has to
// stay at 0, since a negative scale would turn the pull into a push. The 8 at 10 m is the base for
// the velocity tests below: 12 for a heavy body and 48 for a ragdoll's hips.
TEST(AnimationControllerRopeMath, TheDragPullsHardestAtFiftyMetresAndNeverPushesAway) {
    struct Case {
        float distance;
        float scale;
    };
    const Case cases[] = {{10.0f, 8.0f}, {50.0f, 24.0f}, {100.0f, 0.0f}, {120.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Controller::ForceScale(c.distance), c.scale, 1e-3f) << c.distance;
}

// The reach is measured along the ground, so a slanted shot is longer: at 45 degrees, 100 / cos 45
// = 141.42. Straight up or down the cosine is 0 and the division has no finite result, so the
// length is held at 1000 instead.
TEST(AnimationControllerRopeMath, AShotReachesItsHorizontalReachAndAVerticalOneStaysFinite) {
    EXPECT_NEAR(Controller::RopeLength({0, 0, 1}, 100.0f), 100.0f, 1e-3f);
    EXPECT_NEAR(Controller::RopeLength(Vector3(0, 1, 1).normalized(), 100.0f), 141.42f, 0.05f);
    for (const Vector3& vertical : {Vector3(0, 1, 0), Vector3(0, -1, 0)}) {
        const float length = Controller::RopeLength(vertical, 100.0f);
        EXPECT_TRUE(std::isfinite(length));
        EXPECT_FLOAT_EQ(length, 1000.0f);
    }
}

class AnimationControllerRope : public AnimationFixture {
protected:
    // These are layer numbers, not masks: SetLayer takes them as they are, while a mask needs them
    // shifted, as in 1 << kWalls.
    static constexpr int kWalls = content::layers::ComplexStaticObject;
    static constexpr int kDrag = content::layers::SmallDynamic;

    // Gives the body its rope set-up. Walls can be flown to, the drag layer can be pulled, and
    // terrain stops a shot. Initialization comes after the rope, the masks and the sensor child
    // are in place, and the tests rely on the body standing still when they begin.
    AnimationControllerRope() {
        AddGround(0.0f, 0.0f, 0.0f, {400.0f, 1.0f, 400.0f});
        AddSectorManager();
        body = AddBody({0.0f, 0.0f, 0.0f});
        Controller& c = *body.controller;
        c.useRope = true;
        c.EnableClimbWalls = true;
        c.WallsLayerMask = 1 << kWalls;
        c.DragLayerMask = 1 << kDrag;
        c.DoNotShootThroughThisLayerMask = 1 << content::layers::Terrain;

        const auto ropeObject = engine::GameObject::Create("Rope");
        ropeObject->AddComponent<engine::render::LineRenderer>();
        rope = ropeObject->AddComponent<RopeNamespace::Rope>();
        const auto hand = engine::GameObject::Create("Hand", engine::MakeRef(body.object->transform()));
        hand->transform().SetLocalPosition({0.3f, 1.4f, 0.2f});
        rope->HookPlaceholder = engine::MakeRef(hand->transform());
        c.rope = rope;

        const auto holder =
            engine::GameObject::Create("ClimbingSensors", engine::MakeRef(body.object->transform()));
        const auto sensors = holder->AddComponent<Game::Character::CharacterController::ClimbingSensors>();
        sensors->playerTransform = engine::MakeRef(body.object->transform());
        // Uses the same layer as WallsLayerMask, so a wall that the rope picks is also one that
        // the sensors look for.
        sensors->HookLayerMask = 1 << kWalls;
        // Makes a sensor point as a child of the holder, so it moves and turns with the body; the
        // height is measured from the holder's origin.
        const auto point = [&](const char* name, float height) {
            const auto object = engine::GameObject::Create(name, engine::MakeRef(holder->transform()));
            object->transform().SetLocalPosition({0.0f, height, 0.0f});
            return engine::MakeRef(object->transform());
        };
        sensors->TopPoint = point("Top", 1.7f);
        sensors->BottomPoint = point("Bottom", 0.6f);
        c.Initialization();
        // Settled on the ground, and still in the game's first second: the first shot is not held back.
        engine.RunFor(0.5f);
    }

    // The size goes to the collider and the transform is not scaled, so the faces lie half a size
    // from the centre. With no rigidbody the block stays put until a test adds one.
    static engine::Ref<engine::GameObject> AddBlock(const Vector3& centre, const Vector3& size, int layer) {
        const auto block = engine::GameObject::Create("Block");
        block->SetLayer(layer);
        block->transform().SetPosition(centre);
        block->AddComponent<engine::physics::BoxCollider>()->size = size;
        return block;
    }
    // A loose box floating at `centre`, on the drag layer.
    static engine::Ref<engine::physics::Rigidbody> AddLooseBox(const Vector3& centre) {
        const auto box = AddBlock(centre, {0.8f, 0.8f, 0.8f}, kDrag);
        const auto rigidbody = box->AddComponent<engine::physics::Rigidbody>();
        rigidbody->mass = 20.0f;
        // Without gravity the box hangs still, so any velocity it has later came from the rope.
        rigidbody->useGravity = false;
        return rigidbody;
    }

    // One step with the rope button down, aiming from the head at `aim`.
    void Shoot(const Vector3& aim) {
        body.driver->input.lookPos = aim;
        body.driver->input.shootRope = true;
        engine.Step(engine::Time::fixedDeltaTime());
        // Released straight away, or a longer run afterwards would fire again once the cooldown is
        // over. The look point stays where it was aimed.
        body.driver->input.shootRope = false;
    }
    RopeShootState State() const { return body.controller->CurrentRopeState(); }

    Body body;
    engine::Ref<RopeNamespace::Rope> rope;
};

TEST_F(AnimationControllerRope, AShotAtAClimbableWallFliesTheBodyToItWhereItHangs) {
    // The block is 1 m thick around z = 20.5, so its near face lies at z = 20, which is where the
    // shot is aimed.
    AddBlock({0.0f, 10.0f, 20.5f}, {10.0f, 20.0f, 1.0f}, kWalls);
    Shoot({0.0f, 3.0f, 20.0f});
    EXPECT_EQ(State(), RopeShootState::FlyStarting);
    EXPECT_TRUE(body.controller->IsRopeFlying());
    EXPECT_TRUE(rope->RopeEnabled());
    // The target sits a metre below the point hit: a hit at 3 m gives a flight to 2 m.
    EXPECT_NEAR(body.controller->RopeTarget().point.y, 3.0f - 1.0f, 0.05f);

    engine.RunFor(0.5f);
    EXPECT_EQ(State(), RopeShootState::Flying);
    // The four-second limit makes a flight that does not end fail the check below instead of
    // looping forever.
    for (float t = 0.0f; t < 4.0f && body.controller->IsRopeFlying(); t += engine::Time::fixedDeltaTime())
        engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_FALSE(body.controller->IsRopeFlying());
    EXPECT_EQ(body.controller->CurAnimState(), AnimState::WallClimb);
    EXPECT_EQ(State(), RopeShootState::Default);
    // The body hangs half a metre off the face: 20 - 0.5 = 19.5.
    EXPECT_NEAR(body.object->transform().position().z, 19.5f, 0.35f);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(AnimationControllerRope, ASecondShotWithinTheCoolDownIsHeldBack) {
    // The game is younger than the cooldown here, so the next shot proves that the cooldown is not
    // counted from time zero.
    ASSERT_LT(engine::Time::time(), body.controller->cooldownTime);
    AddLooseBox({0.0f, 1.5f, 10.0f});
    Shoot({0.0f, 1.5f, 10.0f});
    ASSERT_EQ(State(), RopeShootState::DragStarting) << "the game's first shot";
    engine.RunFor(0.6f);
    ASSERT_EQ(State(), RopeShootState::Default);
    // Set 3 m to the side, so the second shot has a target of its own and the box pulled first
    // cannot confuse the result.
    const auto second = AddLooseBox({3.0f, 1.5f, 10.0f});
    Shoot({3.0f, 1.5f, 10.0f});
    EXPECT_EQ(State(), RopeShootState::Default);
    EXPECT_FALSE(body.controller->IsRopeFlying());
    engine.RunFor(0.5f);
    EXPECT_NEAR(second->velocity().magnitude(), 0.0f, 1e-3f) << "the held-back shot pulls nothing";
    // About 1.1 s after the first shot but only 0.5 s after the refused one. It goes through, so a
    // held-back shot does not start the cooldown anew.
    Shoot({3.0f, 1.5f, 10.0f});
    EXPECT_EQ(State(), RopeShootState::DragStarting) << "once the second has passed";
}

TEST_F(AnimationControllerRope, JumpingDuringTheFlightCancelsItAndKeepsTheHeadingFlat) {
    // The face is 40 m away, far enough for the body to be still in the air after 0.6 s.
    AddBlock({0.0f, 10.0f, 40.5f}, {10.0f, 20.0f, 1.0f}, kWalls);
    Shoot({0.0f, 8.0f, 40.0f});
    engine.RunFor(0.6f);
    ASSERT_EQ(State(), RopeShootState::Flying);
    body.driver->jumpOnce = true;
    engine.Step(engine::Time::fixedDeltaTime());
    EXPECT_EQ(State(), RopeShootState::Default);
    EXPECT_FALSE(body.controller->IsRopeFlying());
    EXPECT_FALSE(rope->RopeEnabled());
    // The shot climbs towards 8 m and could leave the body tilted along the rope, so the cancel
    // has to level it again.
    EXPECT_NEAR(body.object->transform().forward().y, 0.0f, 1e-3f);
}

TEST_F(AnimationControllerRope, AShotLooksPastThePlayerAndAnythingWithinAMetre) {
    // Three candidates stand in one line: a block tagged as the player at 3 m, a box closer than a
    // metre, and the box that should be hit. The first is on the drag layer too, so its tag alone
    // rules it out.
    const auto own = AddBlock({0.0f, 1.5f, 3.0f}, {1.0f, 1.0f, 0.2f}, kDrag);
    own->SetTag("Player");
    AddLooseBox({0.0f, 1.5f, 0.9f});
    AddLooseBox({0.0f, 1.5f, 10.0f});
    Shoot({0.0f, 1.5f, 10.0f});
    EXPECT_EQ(State(), RopeShootState::DragStarting);
    // The near face of the 0.8 m box around z = 10 lies at 10 - 0.4 = 9.6.
    EXPECT_NEAR(body.controller->RopeTarget().point.z, 9.6f, 0.05f);
}

TEST_F(AnimationControllerRope, ASuperflyingBodyNeverFliesToAWall) {
    AddBlock({0.0f, 10.0f, 20.5f}, {10.0f, 20.0f, 1.0f}, kWalls);
    body.controller->UseSuperFly = true;
    // The rope is allowed in flight here, so the refusal comes from the target being a wall and
    // not from a ban on shooting.
    body.controller->UseRopeWhileFlying = true;
    body.driver->input.fly = true;
    engine.RunFor(0.2f);
    ASSERT_TRUE(body.controller->IsSuperFlying());
    Shoot({0.0f, 3.0f, 20.0f});
    EXPECT_EQ(State(), RopeShootState::Default);
    EXPECT_FALSE(body.controller->IsRopeFlying());
}

TEST_F(AnimationControllerRope, AShotAtALooseBoxDragsItTowardsThePlayerAndUp) {
    const auto box = AddLooseBox({0.0f, 1.5f, 10.0f});
    Shoot({0.0f, 1.5f, 10.0f});
    EXPECT_EQ(State(), RopeShootState::DragStarting);
    engine.RunFor(0.6f);
    // The action is over after the pull, but the box has no gravity and keeps the velocity it was
    // given.
    EXPECT_EQ(State(), RopeShootState::Default);
    EXPECT_FALSE(body.controller->IsRopeFlying());
    // About 8 m/s for 10 m: it comes to the player rather than flying far past.
    EXPECT_LT(box->velocity().z, -6.0f);
    EXPECT_GT(box->velocity().z, -9.0f);
    // The box starts at rest with gravity off, so this rise is lift that the pull adds to the
    // drag.
    EXPECT_GT(box->velocity().y, 2.0f);
    EXPECT_EQ(rope->state, RopeNamespace::Rope::State::dragDecreasing);
    engine.RunFor(0.2f);
    EXPECT_FALSE(rope->RopeEnabled());
}

TEST_F(AnimationControllerRope, AStaticPropTurnsIntoABodyAndComesToThePlayerAsALooseBoxDoes) {
    const auto prop = AddBlock({0.0f, 1.5f, 10.0f}, {0.8f, 0.8f, 0.8f}, kDrag);
    const auto pseudo = prop->AddComponent<Game::GlobalComponent::PseudoDynamicObject>();
    // The same mass as the loose box, so the same velocity range applies once the prop has a body.
    pseudo->BodyMass = 20;
    engine.Step();
    // The prop has to start without a rigidbody; with one already there, this would only repeat
    // the loose box test.
    ASSERT_FALSE(prop->GetComponent<engine::physics::Rigidbody>());
    Shoot({0.0f, 1.5f, 10.0f});
    ASSERT_EQ(State(), RopeShootState::DragStarting);
    engine.RunFor(0.6f);
    EXPECT_TRUE(pseudo->AlreadyDynamic());
    // Hides the fixture's body for the rest of the test; from here the name means the prop's new
    // rigidbody.
    const auto body = prop->GetComponent<engine::physics::Rigidbody>();
    ASSERT_TRUE(body);
    // The loose box's pull, less what gravity took from its rise.
    EXPECT_LT(body->velocity().z, -6.0f);
    EXPECT_GT(body->velocity().z, -9.0f);
}

TEST_F(AnimationControllerRope, AHeavyBodyOffTheSmallLayerTakesTheVehiclesPullWhateverItsMass) {
    // A box of a tonne on the big layer takes the vehicle's pull, one and a half times the loose box's 8 m/s
    // at 10 m, whatever its mass.
    body.controller->DragLayerMask |= 1 << content::layers::BigDynamic;
    const auto box = AddBlock({0.0f, 1.5f, 10.0f}, {1.5f, 1.5f, 1.5f}, content::layers::BigDynamic);
    const auto heavy = box->AddComponent<engine::physics::Rigidbody>();
    // Fifty times the loose box's mass. The same impulse on both would leave this one fifty times
    // slower, so the pull has to grow with the mass to reach 12 m/s.
    heavy->mass = 1000.0f;
    heavy->useGravity = false;
    Shoot({0.0f, 1.5f, 10.0f});
    engine.RunFor(0.6f);
    EXPECT_NEAR(heavy->velocity().z, -12.0f, 1.0f);
}

TEST_F(AnimationControllerRope, AHumanIsKnockedIntoItsRagdollAndPulledSixTimesAsHardAsALooseThing) {
    const auto human = AddHumanoid("Pulled", {0.0f, 0.0f, 10.0f});
    // The human's layer is added to the mask because the fixture lets the rope drag one layer
    // only.
    body.controller->DragLayerMask |= 1 << human->gameObject().layer();
    engine.Step();
    Shoot({0.0f, 1.0f, 10.0f});
    ASSERT_EQ(State(), RopeShootState::DragStarting);
    engine.RunFor(0.6f);
    const auto ragdoll = human->CurrentRagdoll();
    ASSERT_TRUE(ragdoll) << "it lies";
    // Takes the first rigidbody found in the ragdoll as the hips, so the expected momentum depends
    // on the order of the skeleton's hierarchy.
    const auto part = ragdoll->GetComponentInChildren<engine::physics::Rigidbody>();
    ASSERT_TRUE(part);
    // The pull goes to the hips and the joints share it out: the skeleton's momentum towards the player is
    // the hips' mass at six times the loose box's 8 m/s at 10 m, less what the ground took.
    float momentum = 0.0f;
    // Joint forces come in opposite pairs and cancel in the sum, so the total still shows the pull
    // after the bones have shared it out.
    for (const auto& bone : ragdoll->GetComponentsInChildren<engine::physics::Rigidbody>())
        momentum += bone->mass * bone->velocity().z;
    const float given = part->mass * 8.0f * 6.0f;
    // The player is on the -Z side of the human, hence the sign change.
    EXPECT_NEAR(-momentum, given, given * 0.1f);
}

TEST_F(AnimationControllerRope, AVehicleLetsGoBeforeItIsPulled) {
    body.controller->DragLayerMask |= 1 << content::layers::BigDynamic;
    const auto car = AddBlock({0.0f, 1.5f, 10.0f}, {2.0f, 1.5f, 4.0f}, content::layers::BigDynamic);
    const auto carBody = car->AddComponent<engine::physics::Rigidbody>();
    carBody->mass = 1000.0f;
    carBody->useGravity = false;
    const auto vehicle = car->AddComponent<PulledVehicle>();
    Shoot({0.0f, 1.5f, 10.0f});
    engine.RunFor(0.6f);
    // One call for the whole shot, not one for each step of the drag.
    EXPECT_EQ(vehicle->pulls, 1);
    EXPECT_LT(carBody->velocity().z, -1.0f) << "and is pulled";
}

TEST_F(AnimationControllerRope, AShotAtALoosePartOfARagdollPullsTheWholeSkeletonByItsHips) {
    // The hips get no collider, so the shot can hit only the shin and has to find the hips through
    // the hierarchy.
    const auto hips = engine::GameObject::Create("hips");
    hips->transform().SetPosition({0.0f, 1.0f, 10.0f});
    const auto hipsBody = hips->AddComponent<engine::physics::Rigidbody>();
    hipsBody->useGravity = false;
    const auto shin = AddLooseBox({0.0f, 1.5f, 10.0f});
    shin->transform().SetParent(engine::MakeRef(hips->transform()));
    Shoot({0.0f, 1.5f, 10.0f});
    ASSERT_EQ(State(), RopeShootState::DragStarting);
    engine.RunFor(0.6f);
    // At 10 m the full pull would be 8 x 6 = 48 m/s; 30 leaves room while still being far above a
    // loose thing's 8.
    EXPECT_LT(hipsBody->velocity().z, -30.0f) << "six times the pull of a loose thing";
    // No joint links the two bodies, so the shin would move only if the rope pulled it directly.
    EXPECT_NEAR(shin->velocity().magnitude(), 0.0f, 1e-3f) << "the hips take the pull";
}

TEST_F(AnimationControllerRope, AMissShowsTheFailedRopeAndEndsTheAction) {
    struct Case {
        const char* name;
        Vector3 aim;
    };
    const Case cases[] = {
        {"across the empty field", {0.0f, 1.5f, 50.0f}},
        {"straight up", {0.0f, 50.0f, 0.0f}},
    };
    float wait = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Waits out the one-second cooldown, since a refused shot would also read Default and
        // could pass for a miss.
        engine.RunFor(1.1f + wait);
        Shoot(c.aim);
        EXPECT_EQ(State(), RopeShootState::Default);
        EXPECT_FALSE(body.controller->IsRopeFlying());
        EXPECT_TRUE(rope->RopeEnabled());
        // Straight up there is no horizontal part to measure the reach by, so this guards against
        // an endless rope.
        EXPECT_TRUE(std::isfinite(rope->target().magnitude()));
        wait = 1.0f;
    }
}

TEST_F(AnimationControllerRope, ABlockingLayerInFrontMakesAShotMiss) {
    // The block spans heights -1 to 3 at z = 5, so it covers the line to the box. Terrain is on
    // the mask that shots may not pass through.
    AddBlock({0.0f, 1.0f, 5.0f}, {4.0f, 4.0f, 0.5f}, content::layers::Terrain);
    const auto box = AddLooseBox({0.0f, 1.5f, 10.0f});
    Shoot({0.0f, 1.5f, 10.0f});
    EXPECT_EQ(State(), RopeShootState::Default);
    engine.RunFor(0.6f);
    EXPECT_NEAR(box->velocity().magnitude(), 0.0f, 1e-3f);
}

TEST_F(AnimationControllerRope, ABoxBeyondTheReachOfThePullIsLiftedNotPushedAway) {
    // 120 m away along a shot 40 degrees up.
    const Vector3 head = body.object->transform().position() + Vector3(0.0f, 1.5f, 0.0f);
    // 0.698 rad is 40 degrees, so the box is about 92 m away along the ground. With a 100 m reach
    // such a shot is about 130 m long and can hit at 120 m, although the pull's scale has been 0
    // since 100 m.
    const Vector3 aim = head + Vector3(0.0f, std::sin(0.698f), std::cos(0.698f)) * 120.0f;
    const auto box = AddLooseBox(aim);
    Shoot(aim);
    ASSERT_EQ(State(), RopeShootState::DragStarting);
    engine.RunFor(0.6f);
    EXPECT_NEAR(box->velocity().z, 0.0f, 0.05f);
    // The lift does not depend on that scale, so it is all the box gets.
    EXPECT_GT(box->velocity().y, 1.0f);
}

}  // namespace

namespace {

// One contact and its outcome. The two flags give three results: hanging, still flying, or
// neither, which means that the flight was cancelled.
struct FlightContact {
    const char* name;
    int layer;
    Vector3 normal;
    bool hangs;
    bool flying;
};

// Lets the test framework print a case by its name in a failure message instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& out, const FlightContact& c) {
    return out << c.name;
}

class AnimationControllerRopeFlightContact : public AnimationControllerRope,
                                             public testing::WithParamInterface<FlightContact> {};

// In flight to a wall 40 m ahead, the body touches something on the way.
TEST_P(AnimationControllerRopeFlightContact, AContactOnTheWayHangsOnAClimbableFaceCancelsOnAnyOtherAndIgnoresTheRest) {
    const FlightContact& c = GetParam();
    AddBlock({0.0f, 10.0f, 40.5f}, {10.0f, 20.0f, 1.0f}, kWalls);
    Shoot({0.0f, 8.0f, 40.0f});
    engine.RunFor(0.6f);
    ASSERT_EQ(State(), RopeShootState::Flying);
    // Placed 30 m up, out of the flight path, so the physics makes no contact of its own and the
    // one passed in by hand is the one tested.
    const auto touched = AddBlock({0.0f, 30.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, c.layer);
    body.controller->OnCollisionEnter(test_support::Contact(Vector3::zero(), c.normal, touched));
    EXPECT_EQ(body.controller->IsRopeFlying(), c.flying);
    EXPECT_EQ(body.controller->CurAnimState() == AnimState::WallClimb, c.hangs);
    if (c.hangs) {
        EXPECT_EQ(body.controller->RopeTarget().point, Vector3(0.0f, 1.0f, 0.0f)) << "where it touched";
        // The normal points to -Z, so half a metre along it from (0, 1, 0) is (0, 1, -0.5).
        EXPECT_LT(Vector3::Distance(body.object->transform().position(), Vector3(0.0f, 1.0f, -0.5f)), 0.01f)
            << "half a metre off the face";
    }
}

// The second case has the right layer but the wrong normal, the third the right normal but the
// wrong layer, so each checks one condition alone. Tests are named by index because the case names
// contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Contacts, AnimationControllerRopeFlightContact,
    testing::Values(FlightContact{"a climbable face of the walls", content::layers::ComplexStaticObject,
                                  Vector3::back(), true, false},
                    FlightContact{"a ceiling of the walls", content::layers::ComplexStaticObject,
                                  Vector3::down(), false, false},
                    FlightContact{"a box off the walls' layers", content::layers::SmallDynamic,
                                  Vector3::back(), false, true}),
    [](const testing::TestParamInfo<FlightContact>& info) { return std::to_string(info.index); });

}  // namespace
