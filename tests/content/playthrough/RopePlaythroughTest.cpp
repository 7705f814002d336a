// The rope in the game scene with the desktop keys, checked at each step as a player would see it: shot at
// the tower's face, the flight along it, hanging there and climbing onto the top; and the drag, which pulls
// a light box over and knocks an NPC down into a ragdoll that gets up again.

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "content/scenes/CameraEventZones.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/camera/config/Config.h"
#include "game/camera/effects/Earthquake.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/events/CameraEvent.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/CameraMode.h"
#include "game/character/rope/Rope.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;
using Game::Character::CharacterController::AnimationController;
using AnimState = AnimationController::AnimState;
using RopeShootState = AnimationController::RopeShootState;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::RagdollState;

// The rope tower: 3 x 3 m at (-20, 0), 20 m high; its face towards the start point is the one at x = -18.5.
constexpr float kTowerX = -20.0f;
constexpr float kTowerZ = 0.0f;
// Half of the 3 m side, so the top spans x from -21.5 to -18.5 and z from -1.5 to 1.5.
constexpr float kTowerHalf = 1.5f;
constexpr float kTowerTop = 20.0f;
constexpr float kFaceX = kTowerX + kTowerHalf;

// Each test here plays its own script, so the fixture starts none and only offers views of the
// current body, its animation, its rope and the buttons on screen. The first test follows a rope
// flight to the tower and the climb to its top, the second drags a box and an NPC, and the third
// repeats the tower script to watch the camera. The simulated clock only moves forward, so
// positions, stamina and hit points needed for a later comparison are saved before it is moved on.
class RopePlaythrough : public ::testing::Test {
protected:
    auto Body() const { return GameSceneRun::Body(); }
    AnimationController& Animation() const { return *Body()->GetAnimationController(); }
    // Dereferences the rope, so the animation controller must already have one.
    const RopeNamespace::Rope& Line() const { return *Animation().rope; }
    Vector3 At() const { return Body()->transform().position(); }
    float Stamina() const { return Body()->stats.stamina.Current; }
    // Also false when there is no button at all. A check that it is hidden therefore means
    // something only beside one that has seen it shown.
    bool SprintButtonShown() const {
        return Animation().SprintButton && Animation().SprintButton->activeSelf();
    }
    // Looks at the first button of the list alone, and an empty list counts as hidden.
    bool RopeButtonShown() const {
        return !Animation().ShootRopeButtons.empty() && Animation().ShootRopeButtons.front()->activeSelf();
    }
    // The body's position has to lie strictly inside the edges and within 0.1 m of the top's
    // height. (-19, 20.05, 1) passes; x = -18.4 fails, being 1.6 m from the middle.
    bool OnTheTowersTop(const Vector3& p) const {
        return std::abs(p.x - kTowerX) < kTowerHalf && std::abs(p.z - kTowerZ) < kTowerHalf &&
               std::abs(p.y - kTowerTop) < 0.1f;
    }

    GameSceneRun run;
};

TEST_F(RopePlaythrough, TheRopeFliesTheRobotToTheTowersFaceWhereItHangsThenItClimbsOntoTheTop) {
    run.PlayFile("Rope.input");
    ASSERT_TRUE(Body());
    ASSERT_TRUE(Animation().rope);
    EXPECT_TRUE(Body()->CompareTag("Player")) << "the rope looks past the robot's own body";
    // The point the shot is made from. The direction to the target is later worked out from here,
    // because by then the leap has already moved the body.
    const Vector3 start = At();
    {
        SCOPED_TRACE("turning the camera towards the tower leaves the body on the start point");
        // Just before the shot. Stamina is found full here, so the check after the shot can count
        // down from 100.
        run.RunUntil(1.45);
        EXPECT_LT((At() - start).magnitude(), 0.05f);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::Default);
        EXPECT_FALSE(Line().RopeEnabled());
        EXPECT_FLOAT_EQ(Stamina(), 100.0f);
        EXPECT_TRUE(RopeButtonShown()) << "a shot is affordable";
        EXPECT_TRUE(SprintButtonShown());
    }
    {
        SCOPED_TRACE("the shot hits the tower's face high up and the body turns to it and leaps");
        run.RunUntil(1.7);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::FlyStarting);
        EXPECT_TRUE(Animation().IsRopeFlying());
        EXPECT_TRUE(Line().RopeEnabled()) << "the rope unrolls towards the face";
        // Copied, and checked to lie on the near face between 10 m and the top, so the rope has
        // met the wall and not the ground or the edge.
        const Vector3 hit = Animation().RopeTarget().point;
        EXPECT_NEAR(hit.x, kFaceX, 0.05f);
        EXPECT_GT(hit.y, 10.0f);
        EXPECT_LT(hit.y, kTowerTop);
        // Flattened to the ground plane and normalised, so the dot product with the body's forward
        // vector compares headings. 0.98 allows about eleven degrees.
        const Vector3 towards = Vector3(hit.x - start.x, 0.0f, hit.z - start.z).normalized();
        EXPECT_GT(Vector3::Dot(Body()->transform().forward(), towards), 0.98f) << "faces the tower";
        EXPECT_LE(Stamina(), 100.0f - Animation().StaminaCost) << "the shot costs its stamina";
        EXPECT_GT(At().y, 0.5f) << "the launch lifts it off the ground";
    }
    // Saved after the shot's cost has been taken. The check while hanging asks for at least this
    // much, which lets stamina recover but allows no second cost.
    const float staminaAfterShot = Stamina();
    {
        SCOPED_TRACE("it flies along the rope behind the fly camera");
        run.RunUntil(2.5);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::Flying);
        EXPECT_TRUE(Animation().FlyCameraEnabled());
        EXPECT_FALSE(SprintButtonShown()) << "no sprinting along the rope";
        // The tower lies towards negative x, so x has to fall by more than 4 m in the 0.8 s from
        // here to 3.3, which is over 5 m/s.
        const Vector3 early = At();
        run.RunUntil(3.3);
        EXPECT_LT(At().x, early.x - 4.0f) << "closing on the tower";
        EXPECT_TRUE(Line().RopeEnabled());
        EXPECT_FALSE(Animation().AnimOnGround());
    }
    {
        SCOPED_TRACE("it ends hanging on the face, the rope let go");
        run.RunUntil(4.2);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::Default);
        EXPECT_FALSE(Animation().IsRopeFlying());
        EXPECT_FALSE(Line().RopeEnabled());
        EXPECT_EQ(Animation().CurAnimState(), AnimState::WallClimb);
        EXPECT_TRUE(Animation().hasWall());
        EXPECT_FALSE(Animation().FlyCameraEnabled()) << "the camera left its fly mode";
        EXPECT_FALSE(SprintButtonShown()) << "nor on the wall";
        const Vector3 hanging = At();
        // The middle value is -18.5 + 0.3 = -18.2, so x may lie between -18.45 and -17.95: just
        // outside the wall and close against it.
        EXPECT_NEAR(hanging.x, kFaceX + 0.3f, 0.25f) << "against the face";
        EXPECT_LT(std::abs(hanging.z - kTowerZ), kTowerHalf);
        // The rope's target is still readable after the rope has been let go, and the body must
        // hang within a metre of that height.
        EXPECT_NEAR(hanging.y, Animation().RopeTarget().point.y, 1.0f);
        // The face looks towards positive x, so a body turned to the wall looks almost exactly
        // along negative x.
        EXPECT_LT(Body()->transform().forward().x, -0.99f) << "facing into the face";
        run.RunUntil(4.45);
        // Over this quarter of a second even a slow slide of 0.1 m/s would add up to 0.025 m and
        // fail.
        EXPECT_LT((At() - hanging).magnitude(), 0.02f) << "it hangs without sliding";
        EXPECT_GE(Stamina(), staminaAfterShot) << "only the shot cost stamina";
    }
    {
        SCOPED_TRACE("it climbs up the face while forward is held");
        // Read while the body still hangs, so the rise counted at 8.0 comes from the climb alone
        // and not from the flight.
        const float from = At().y;
        run.RunUntil(8.0);
        EXPECT_EQ(Animation().CurAnimState(), AnimState::WallClimb);
        EXPECT_GT(At().y, from + 2.0f);
        EXPECT_NEAR(At().x, kFaceX + 0.3f, 0.25f);
    }
    {
        SCOPED_TRACE("over the edge it stands on the tower's flat top and stays there");
        // The top is checked twice, here and at 14.0, so a body that only passes over the edge or
        // slips off again does not get through.
        run.RunUntil(12.5);
        EXPECT_TRUE(OnTheTowersTop(At())) << At().x << " " << At().y << " " << At().z;
        EXPECT_EQ(Animation().CurAnimState(), AnimState::Move);
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_FALSE(Animation().hasWall());
        EXPECT_TRUE(SprintButtonShown());
        EXPECT_TRUE(RopeButtonShown());
        run.RunUntil(14.0);
        EXPECT_TRUE(OnTheTowersTop(At())) << At().x << " " << At().y << " " << At().z;
        EXPECT_FALSE(Body()->IsDead());
        EXPECT_FLOAT_EQ(Body()->Health.Current, 100.0f) << "no fall on the way";
    }
}

TEST_F(RopePlaythrough, TheDragPullsALightBoxOverAndKnocksAnNpcDownIntoARagdollThatGetsUpAgain) {
    run.PlayFile("Drag.input");
    ASSERT_TRUE(Body());
    const auto box = engine::GameObject::Find("Light Box 1");
    ASSERT_TRUE(box);
    const Vector3 start = At();
    // Kept as the box's resting place: the pull's height, its approach and its direction are all
    // measured against it.
    const Vector3 boxStart = box->transform().position();
    // Stamina comes back while the body stands: a shot's cost is the drop across it, give or take that.
    run.RunUntil(1.55);
    const float staminaBeforeBox = Stamina();
    {
        SCOPED_TRACE("the shot at the box hooks it and costs its stamina");
        run.RunUntil(1.75);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::DragStarting);
        // Fatal if nothing was hooked, since the next line reads the collider's object.
        ASSERT_TRUE(Animation().RopeTarget().collider);
        EXPECT_EQ(Animation().RopeTarget().collider->gameObject().name(), "Light Box 1");
        EXPECT_TRUE(Line().RopeEnabled());
        EXPECT_NEAR(staminaBeforeBox - Stamina(), Animation().StaminaCost, 0.5f);
        const Vector3 towards = Vector3(boxStart.x - start.x, 0.0f, boxStart.z - start.z).normalized();
        EXPECT_GT(Vector3::Dot(Body()->transform().forward(), towards), 0.98f) << "faces the box";
        EXPECT_LT((At() - start).magnitude(), 0.05f) << "the drag keeps the body where it stands";
    }
    {
        SCOPED_TRACE("half a second later the rope pulls the box up and over, and shrinks away");
        run.RunUntil(2.3);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::Default);
        EXPECT_FALSE(Animation().IsRopeFlying());
        const Vector3 pulled = box->transform().position();
        EXPECT_GT(pulled.y, boxStart.y + 0.2f) << "lifted";
        // The distance to the player has to shrink by more than a metre, so a box that is merely
        // tossed upwards does not pass.
        EXPECT_LT((pulled - start).magnitude(), (boxStart - start).magnitude() - 1.0f) << "coming over";
        // The rope's state is back to Default at 2.3, but the rope itself is given until here to
        // shrink away.
        run.RunUntil(2.6);
        EXPECT_FALSE(Line().RopeEnabled());
    }
    {
        SCOPED_TRACE("the box comes to rest by the player, not past it");
        run.RunUntil(4.95);
        const Vector3 rest = box->transform().position();
        EXPECT_LT((rest - start).magnitude(), 4.0f) << rest.x << " " << rest.z;
        // The direction of the pull, from the box to the player along the ground. The rest
        // position is projected on it, so a negative result lies short of the player and a
        // positive one beyond. With the player at the origin and the box at z = 10, the pull is
        // (0, 0, -1): a rest at z = 1 gives -1 and passes, and z = -1 gives 1 and fails.
        const Vector3 pull = Vector3(start.x - boxStart.x, 0.0f, start.z - boxStart.z).normalized();
        EXPECT_LT(Vector3::Dot(Vector3(rest.x - start.x, 0.0f, rest.z - start.z), pull), 0.5f)
            << "not past the player";
        EXPECT_NEAR(rest.y, 0.4f, 0.1f) << "on the ground";
        EXPECT_LT(box->GetComponent<engine::physics::Rigidbody>()->velocity().magnitude(), 0.1f);
        EXPECT_FLOAT_EQ(Body()->Health.Current, 100.0f) << "it does not hurt the player";
    }

    // Read afresh right before the second shot, because stamina has been coming back since the
    // first.
    const float staminaBeforeNpc = Stamina();
    // Lives outside the block, since the remaining blocks follow this NPC through its fall and its
    // getting up.
    engine::Ref<HumanoidStatusNPC> npc;
    {
        SCOPED_TRACE("the shot at the NPCs hooks one of side A");
        run.RunUntil(5.15);
        EXPECT_EQ(Animation().CurrentRopeState(), RopeShootState::DragStarting);
        ASSERT_TRUE(Animation().RopeTarget().collider);
        // The collider that was hit may sit on a part of the body, so the status is looked for up
        // through the parents.
        npc = Animation().RopeTarget().collider->gameObject().GetComponentInParent<HumanoidStatusNPC>();
        ASSERT_TRUE(npc);
        EXPECT_EQ(npc->gameObject().name(), "GangNPC(Clone)");
        EXPECT_NEAR(staminaBeforeNpc - Stamina(), Animation().StaminaCost, 0.5f);
        EXPECT_TRUE(npc->gameObject().activeSelf());
        EXPECT_FALSE(npc->CurrentRagdoll());
    }
    // Taken before the fall as the upper limit for the health afterwards.
    const float npcHealth = npc->Health.Current;
    // Refreshed as long as there is a ragdoll. Its last value marks where the NPC lay, which can
    // no longer be read once the ragdoll is gone.
    Vector3 hips;
    {
        SCOPED_TRACE("the pull knocks it down: its body makes way for a ragdoll flung towards the player");
        run.RunUntil(5.7);
        // The NPC's own object is switched off while the ragdoll stands in for it, so its movement
        // is read from the ragdoll's hips.
        EXPECT_FALSE(npc->gameObject().activeSelf());
        ASSERT_TRUE(npc->CurrentRagdoll());
        ASSERT_TRUE(npc->CurrentWakeUper());
        EXPECT_EQ(npc->CurrentWakeUper()->CurrentState, RagdollState::Ragdolled);
        ASSERT_TRUE(npc->GetRagdollHips());
        const Vector3 flung = npc->GetRagdollHips()->position();
        run.RunUntil(6.1);
        hips = npc->GetRagdollHips()->position();
        // Coming more than 2 m nearer in the 0.4 s between the two samples means an approach of
        // over 5 m/s.
        EXPECT_LT((hips - start).magnitude(), (flung - start).magnitude() - 2.0f) << "towards the player";
        ASSERT_TRUE(npc->BaseNPC);
        EXPECT_EQ(npc->BaseNPC->CurrentControllerType(), Game::Enemy::BaseNPC::NPCControllerType::Smart)
            << "it will fight once it is up";
    }
    {
        SCOPED_TRACE("it lies as a ragdoll, then blends into its get-up and stands where it lay");
        // Begins with the state already checked above, and the loop adds a state only when it
        // differs from the last. Samples of Ragdolled, Ragdolled, BlendToAnim, Animated leave
        // three entries.
        std::vector<RagdollState> seen{RagdollState::Ragdolled};
        // Ends when the ragdoll is gone. The limit of 20.0 keeps an NPC that never gets up from
        // hanging the test, and the checks after the loop then fail.
        while (npc->CurrentRagdoll() && engine::Time::time() < 20.0) {
            // Without a wake-up component the sample is skipped and `hips` keeps its last value.
            if (const auto& wakeUper = npc->CurrentWakeUper()) {
                if (wakeUper->CurrentState != seen.back())
                    seen.push_back(wakeUper->CurrentState);
                hips = npc->GetRagdollHips()->position();
            }
            // Looks twenty times a second, so a state has to last longer than 0.05 s to be sure of
            // being seen.
            run.RunUntil(engine::Time::time() + 0.05);
        }
        const std::vector<RagdollState> gettingUp{RagdollState::Ragdolled, RagdollState::BlendToAnim,
                                                  RagdollState::Animated};
        EXPECT_EQ(seen, gettingUp);
        EXPECT_LT(engine::Time::time(), 15.0) << "up within a few seconds of settling";
        ASSERT_FALSE(npc->CurrentRagdoll());
        EXPECT_TRUE(npc->gameObject().activeSelf());
        EXPECT_FALSE(npc->IsDead());
        EXPECT_GT(npc->Health.Current, 0.0f);
        EXPECT_LE(npc->Health.Current, npcHealth) << "the fall may hurt it";
        const Vector3 standing = npc->transform().position();
        // Heights are left out, as the hips of a lying ragdoll and the origin of a standing body
        // are at different levels.
        EXPECT_LT(Vector3(standing.x - hips.x, 0.0f, standing.z - hips.z).magnitude(), 1.5f);
        EXPECT_NEAR(standing.y, 0.0f, 0.1f) << "on its feet on the ground";
        // The up vector has unit length, so 0.99 allows a tilt of about eight degrees.
        EXPECT_GT(npc->transform().up().y, 0.99f) << "upright";
        // One more second, so an NPC that gets up and at once falls again does not pass.
        run.RunUntil(engine::Time::time() + 1.0);
        EXPECT_TRUE(npc->gameObject().activeSelf()) << "and stays up";
        EXPECT_FALSE(npc->CurrentRagdoll());
        // The body lands at the player's feet; the robot takes the knock but keeps its feet. How far the
        // knock shoves it hangs on the order the solver meets the scene's bodies in (the parked cars'
        // joining took it from under 1.5 m to 2.6 m): a few metres, not a flight.
        EXPECT_FALSE(Body()->IsDead());
        EXPECT_TRUE(Animation().AnimOnGround());
        EXPECT_LT((At() - start).magnitude(), 4.0f);
    }
}

// Plays the tower script again, but from 11.0 on goes frame by frame to watch the camera distance
// as the body enters the zone on the top.
TEST_F(RopePlaythrough, StandingOnTheTowersTopDrawsTheViewBackSmoothlyAndTheTopTremblesOnArrival) {
    run.PlayFile("Rope.input");
    const auto zone = engine::GameObject::Find("Tower Top View")->GetComponent<Game::Character::Events::CameraEvent>();
    ASSERT_TRUE(zone);
    auto& effects = *Game::Character::CameraEffects::EffectManager::Instance();
    // Obtained before the climb, so that Playing() can be read in the very frame in which the body
    // enters the zone.
    const auto quake = effects.Create<Game::Character::CameraEffects::Earthquake>();
    // Asks for the current camera mode at each call, so the reading follows a change of mode
    // during the climb instead of sticking to an old configuration.
    const auto config = [] {
        return Game::Character::CameraManager::Instance().GetCurrentCameraMode()->Configuration();
    };
    run.RunUntil(11.0);
    // The distance before the zone is reached. The readings up to the entry must equal it, and the
    // drawing back starts from it.
    const float before = config()->GetFloat("Default", "Distance");
    // Zero stands for not entered yet, which cannot be mistaken for a real time because the clock
    // is already past 11.
    double entered = 0.0;
    float last = before;
    while (engine::Time::time() < 14.0) {
        // Single frames instead of RunUntil, so that neither the frame of the entry nor a jump
        // back between two frames can be missed.
        run.engine.Step();
        const float distance = config()->GetFloat("Default", "Distance");
        // Runs once, in the first frame with the body in the zone, since `entered` is no longer
        // zero afterwards.
        if (entered == 0.0 && zone->CameraTriggerCollider()) {
            entered = engine::Time::time();
            EXPECT_TRUE(OnTheTowersTop(At())) << "only a body standing on the top is inside";
            EXPECT_EQ(config()->GetCurrentMode(), "Default") << "with the camera in its standing preset";
            EXPECT_TRUE(quake->Playing()) << "the top trembles as the body arrives";
        }
        if (entered == 0.0) {
            EXPECT_FLOAT_EQ(distance, before) << "unchanged until the body stands in the zone";
        } else {
            // Compared with the frame before, not with the start, so a brief step back on the way
            // would show. The 1e-4 only absorbs rounding.
            EXPECT_GE(distance, last - 1e-4f) << "the view draws back without a jump back";
        }
        // In the first second the final distance must not be reached yet. The change takes a
        // second and a half, so this stops well before its end.
        if (entered > 0.0 && engine::Time::time() - entered < 1.0) {
            EXPECT_LT(distance, content::kTowerTopCameraDistance) << "smoothly, over a second and a half";
        }
        last = distance;
    }
    // Without an entry the checks of the smooth change would never have run, so this makes sure
    // that they did.
    ASSERT_GT(entered, 0.0) << "the body stands in the zone on the top";
    // The last frame read is at about 14.0, so the body has to be in the zone by about 12.5 for
    // the second and a half to be over.
    EXPECT_FLOAT_EQ(last, content::kTowerTopCameraDistance);
    EXPECT_TRUE(zone->CameraTriggerCollider()) << "and stays in it";
}

}  // namespace
}  // namespace game_test
