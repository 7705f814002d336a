/*
 * Builds the game camera around a player object and asks the collision code how far behind the
 * look-at point the camera may stand. Box colliders serve as walls, placed so that the expected
 * distances can be worked out by hand. The calls go straight to ProcessCollision, so apart from
 * the one step that starts the components no frames are needed. The last test uses the same walls
 * to check picking a waypoint through a screen point.
 */
#include "game/camera/collision/CameraCollision.h"

#include <gtest/gtest.h>

#include <string>

#include "content/camera/GameCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/camera/collision/IgnoreCollision.h"
#include "game/camera/collision/TransparencyManager.h"
#include "game/camera/collision/TransparentCollision.h"
#include "game/camera/config/Config.h"
#include "game/camera/modes/CameraManager.h"
#include "game/core/input/GameInput.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Collision = Game::Character::CollisionSystem::CameraCollision;
using Game::Character::CollisionSystem::TransparencyManager;

// A current mode of the fly type that does nothing of its own.
class FlyStandIn : public Game::Character::Modes::CameraMode {
    ENGINE_COMPONENT(FlyStandIn)
public:
    Game::Character::Modes::Type Type() const override { return Game::Character::Modes::Type::Fly; }
};

// The look-at point 2 m up at the origin, the camera wanted 5 m behind it along -Z.
const Vector3 kLookAt(0.0f, 2.0f, 0.0f);
// The camera is sought against this direction, so with 5 m wanted it would stand at (0, 2, -5).
const Vector3 kForward(0.0f, 0.0f, 1.0f);
constexpr float kDistance = 5.0f;

// The fixture has the name of the class under test, which is why that class is reached through the
// alias Collision in this file.
class CameraCollision : public testing::Test {
protected:
    CameraCollision() {
        target = engine::MakeRef(GameObject::Create("Player")->transform());
        content::BuildGameCamera(target);
        // One step lets the freshly built camera objects start before the collision instance is
        // fetched and used.
        engine.Step();
        collision = Collision::Instance();
    }

    // A 20 m square wall whose face towards the look-at point lies `behind` metres behind it.
    static Ref<GameObject> Wall(float behind, const std::string& name = "Wall") {
        Ref<GameObject> wall = GameObject::Create(name);
        // The box is 1 m deep and centred half a metre beyond the wanted face. For behind = 3 the
        // centre is at z -3.5 and the wall reaches from -3 to -4.
        wall->transform().SetPosition(Vector3(0.0f, 2.0f, -behind - 0.5f));
        wall->AddComponent<engine::physics::BoxCollider>()->size = Vector3(20.0f, 20.0f, 1.0f);
        return wall;
    }

    void UseAlgorithm(const std::string& name) {
        // Changes the selection for the mode that is current now; a later change of mode would
        // read that mode's own selection.
        collision->config->SetSelection(collision->config->GetCurrentMode(), "CollisionAlgorithm", name);
    }

    float Distance(float wanted = kDistance, Vector3 head = kLookAt) {
        // Both results start at -1, which no expectation accepts, so a call that leaves them
        // unwritten is noticed.
        float fraction = -1.0f;
        float distance = -1.0f;
        // By default the head is the look-at point itself, so there is no stretch between the two
        // that a wall could block and the fraction is expected to be 1.
        collision->ProcessCollision(kLookAt, head, kForward, wanted, fraction, distance);
        lastFraction = fraction;
        return distance;
    }

    engine::Engine engine;
    Ref<engine::Transform> target;
    Ref<Collision> collision;
    float lastFraction = -1.0f;
};

TEST_F(CameraCollision, AWallPullsTheCameraInAndTheClampsHoldAtBothEnds) {
    struct Case {
        const char* name;
        float wallBehind;  // 0: no wall
        float wanted;
        float expected;
    };
    // The camera stops half a metre short of the face: 3 - 0.5 = 2.5. At 0.7 m that would leave
    // 0.2, which is raised to the minimum of 0.5, and so is a wanted distance of 0.3 with no wall
    // at all.
    const Case cases[] = {
        {"nothing in the way", 0.0f, kDistance, kDistance},
        {"wall at 3 m", 3.0f, kDistance, 2.5f},
        {"wall at 0.7 m clamps up to MinDistance", 0.7f, kDistance, 0.5f},
        {"a wanted distance below MinDistance", 0.0f, 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        Ref<GameObject> wall = c.wallBehind > 0.0f ? Wall(c.wallBehind) : Ref<GameObject>();
        EXPECT_FLOAT_EQ(Distance(c.wanted), c.expected) << c.name;
        EXPECT_FLOAT_EQ(lastFraction, 1.0f) << c.name;
        // Removed at once and not at the end of a frame, because the next case runs without a step
        // and would still meet this wall.
        if (wall)
            engine::Object::DestroyImmediate(wall);
    }
}

TEST_F(CameraCollision, EachAlgorithmStopsAtAWallAndGivesTheWholeDistanceBackWhenItGoes) {
    for (const char* name : {"Simple", "Spherical", "Volumetric"}) {
        UseAlgorithm(name);
        Ref<GameObject> wall = Wall(3.0f);
        const float blocked = Distance();
        // The algorithms probe with different shapes and may stop at different distances, so only
        // the range is checked: in front of the wall and not below the minimum.
        EXPECT_LT(blocked, 3.0f) << name;
        EXPECT_GE(blocked, 0.5f) << name;
        engine::Object::DestroyImmediate(wall);
        // The full distance is back in the very next call, with no step in between.
        EXPECT_FLOAT_EQ(Distance(), kDistance) << name;
    }
}

TEST_F(CameraCollision, SphericalFallsBackToARayWhenItsSphereStartsInsideAWall) {
    UseAlgorithm("Spherical");
    // A slab around the look-at point: the start sphere overlaps it, the ray from 0.2 m ahead meets its back.
    Ref<GameObject> slab = GameObject::Create("Slab");
    // The slab is 0.6 m deep around z = 0, so it reaches from -0.3 to 0.3 and encloses the look-at
    // point.
    slab->transform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));
    slab->AddComponent<engine::physics::BoxCollider>()->size = Vector3(20.0f, 20.0f, 0.6f);
    // The ray starts inside the slab and so meets nothing of it; a wall further back still counts.
    Wall(3.0f);
    // The fallback ray begins at z = 0.2 and meets the wall's face at z = -3 after 3.2 m; taking
    // off the usual 0.5 leaves 2.7.
    EXPECT_NEAR(Distance(), 3.2f - 0.5f, 1e-4f);
}

TEST_F(CameraCollision, TriggersTheIgnoreTagAndIgnoreMarkersLetTheCameraThrough) {
    Ref<GameObject> trigger = Wall(1.0f, "Trigger");
    trigger->GetComponent<engine::physics::BoxCollider>()->isTrigger = true;
    Ref<GameObject> tagged = Wall(2.0f, "Tagged");
    tagged->SetTag("Player");
    Ref<GameObject> marked = Wall(3.0f, "Marked");
    marked->AddComponent<Game::Character::CollisionSystem::IgnoreCollision>();
    // Each of the three walls would shorten the distance if it counted, the furthest one to 2.5,
    // so the full 5 m shows that all three are passed over.
    EXPECT_FLOAT_EQ(Distance(), kDistance);

    // Limited to the fly mode, the marker hides the wall only while that mode is current.
    marked->GetComponent<Game::Character::CollisionSystem::IgnoreCollision>()->NeededCameraMods = {
        Game::Character::Modes::Type::Fly};
    // 3 - 0.5 = 2.5: the marked wall counts again, while the trigger at 1 m and the tagged wall at
    // 2 m are still passed over.
    EXPECT_FLOAT_EQ(Distance(), 2.5f);
    auto& manager = Game::Character::CameraManager::Instance();
    manager.SetMode(
        Ref<Game::Character::Modes::CameraMode>(GameObject::Create("Fly")->AddComponent<FlyStandIn>()),
        false);
    EXPECT_FLOAT_EQ(Distance(), kDistance);
    // An empty reference leaves no current mode, so the marker's condition fails again and its
    // wall blocks as before.
    manager.SetMode(Ref<Game::Character::Modes::CameraMode>(), false);
    EXPECT_FLOAT_EQ(Distance(), 2.5f);
}

TEST_F(CameraCollision, SeeThroughObjectsAreFadedAlongTheWholeCastEvenBehindAWall) {
    Ref<GameObject> near = Wall(1.0f, "Awning");
    // An object is marked as see-through either by this component or by the tag used for the far
    // one; the test uses one of each.
    near->AddComponent<Game::Character::CollisionSystem::TransparentCollision>();
    Wall(2.0f);
    Ref<GameObject> far = Wall(3.0f, "Glass");
    far->SetTag("CameraTransparent");
    // The solid wall at 2 m sets the distance, 2 - 0.5 = 1.5, and not the see-through one at 1 m
    // in front of it.
    EXPECT_FLOAT_EQ(Distance(), 1.5f);
    EXPECT_TRUE(TransparencyManager::Instance().IsTracked(*near));
    // This object lies behind the wall that stops the camera, so the cast must not end at the
    // first solid hit.
    EXPECT_TRUE(TransparencyManager::Instance().IsTracked(*far));
}

TEST_F(CameraCollision, AWallBetweenHeadAndLookAtPointPullsTheLookAtPointBack) {
    // Head 2 m to the left of the look-at point, a wall across the way 1 m from the head.
    const Vector3 head = kLookAt + Vector3(-2.0f, 0.0f, 0.0f);
    Ref<GameObject> wall = GameObject::Create("Pillar");
    // Centred 0.5 m to the left and 1 m wide, the pillar spans x -1 to 0, so its near face is 1 m
    // from the head at x = -2.
    wall->transform().SetPosition(kLookAt + Vector3(-0.5f, 0.0f, 0.0f));
    wall->AddComponent<engine::physics::BoxCollider>()->size = Vector3(1.0f, 20.0f, 0.5f);
    Distance(kDistance, head);
    // A quarter of the 2 m is 0.5 m from the head, which again is half a metre short of the face.
    // The returned distance is not looked at here.
    EXPECT_FLOAT_EQ(lastFraction, 0.25f);
}

TEST_F(CameraCollision, SwitchedOffItReportsNothingInTheWay) {
    Wall(1.0f);
    collision->Enable(false);
    // With the wall at 1 m an enabled check would give 0.5, so the wanted distance coming back
    // whole shows that the wall was not considered.
    EXPECT_FLOAT_EQ(Distance(), kDistance);
    EXPECT_FLOAT_EQ(lastFraction, 1.0f);
}

TEST_F(CameraCollision, TheCameraTakesTheNearClipPlaneOnceAtStart) {
    EXPECT_FLOAT_EQ(collision->sceneCamera->nearClipPlane, 0.01f);
}

TEST_F(CameraCollision, AnUnknownAlgorithmNameFindsNoAlgorithm) {
    // A name close to a real one is not matched to it, and a selection without a value likewise
    // gives null, so callers have to expect null.
    EXPECT_EQ(collision->GetCollisionAlgorithm(std::string("Sphere")), nullptr);
    EXPECT_EQ(collision->GetCollisionAlgorithm(std::nullopt), nullptr);
}

TEST_F(CameraCollision, TheWaypointFinderTakesTheNearestHitThatWouldStopTheCamera) {
    const auto camera = Game::Character::CameraManager::Instance().SceneCamera;
    // From the origin without rotation, the ray through the middle of the picture runs along +Z,
    // so the z of a hit equals the distance to the wall.
    camera->transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
    const engine::Vector2 middle(camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f);
    using Game::Character::Input::GameInput;
    // Starts away from zero, so the check for zero shows that the point is written even when the
    // search finds nothing.
    Vector3 point(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(GameInput::FindWaypointPosition(middle, point));
    EXPECT_EQ(point, Vector3::zero());

    // Overrides the position given by Wall, whose argument therefore does not matter. The centre
    // is half a metre past z, which puts the near face at z itself.
    auto place = [](Ref<GameObject> wall, float z) {
        wall->transform().SetPosition(Vector3(0.0f, 0.0f, z + 0.5f));
        return wall;
    };
    place(Wall(0.0f, "Glass"), 4.0f)->AddComponent<Game::Character::CollisionSystem::TransparentCollision>();
    // True here means that the ray met something. The see-through pane at 4 m would not stop the
    // camera, so it supplies no point and zero remains.
    EXPECT_TRUE(GameInput::FindWaypointPosition(middle, point));
    EXPECT_EQ(point, Vector3::zero());
    place(Wall(0.0f), 8.0f);
    EXPECT_TRUE(GameInput::FindWaypointPosition(middle, point));
    // The solid wall at 8 m gives the point although the pane at 4 m is nearer.
    EXPECT_NEAR(point.z, 8.0f, 1e-3f);
}

}  // namespace
