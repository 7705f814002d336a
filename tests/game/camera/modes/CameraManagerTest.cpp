/*
 * Checks how the camera manager chooses a mode, switches between modes and blends the view from
 * one to the next. The modes used here hold fixed poses, so a camera position between two of them
 * can only come from the manager's blend. The fixture builds a third-person mode, which is current
 * at the start, and a fly mode; the tests switch with SetMode, run frames, and compare the camera
 * with the poses and with the manager's record of the blend. The last test builds a camera root by
 * hand and needs no manager.
 */
#include "game/camera/modes/CameraManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "content/camera/GameCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "game/camera/modes/CameraInstance.h"
#include "game/camera/config/ThirdPersonConfig.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/ThirdPersonInput.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using Game::Character::Modes::CameraMode;
using Game::Character::Modes::Type;
using Manager = Game::Character::CameraManager;

// Puts the camera at a fixed pose of its own each late step and counts its activations.
class PoseMode : public CameraMode {
    ENGINE_COMPONENT(PoseMode)
public:
    Game::Character::Modes::Type Type() const override { return type; }
    // The count lets tests tell a real activation from a call that changed nothing.
    void Init() override {
        CameraMode::Init();
        ++inits;
    }
    // Writes the pose outright, with no easing, so that smoothing seen in the tests is the
    // manager's work.
    void PostUpdate() override {
        SceneCamera->transform().SetPositionAndRotation(pose, rotation);
        SceneCamera->fieldOfView = fov;
    }

    // The type is spelled out in full because inside the class the plain name Type means the
    // method above.
    Game::Character::Modes::Type type = Game::Character::Modes::Type::ThirdPerson;
    Vector3 pose;
    Quaternion rotation = Quaternion::identity();
    float fov = 60.0f;
    int inits = 0;
};

class CameraManager : public testing::Test {
protected:
    CameraManager() {
        target = engine::MakeRef(GameObject::Create("Player")->transform());
        // The callback runs while the camera is being built, and the mode it returns becomes the
        // current one.
        root = content::BuildGameCamera(target, [this](const Ref<Transform>& parent) {
            follow = AddMode(parent, "ThirdPerson", Type::ThirdPerson, Vector3(0.0f, 2.0f, -4.0f), 60.0f);
            fly = AddMode(parent, "Fly", Type::Fly, Vector3(10.0f, 20.0f, 0.0f), 75.0f);
            // Only the fly mode is turned, so a switch has a rotation to blend as well as a
            // position.
            fly->rotation = Quaternion::Euler(30.0f, 90.0f, 0.0f);
            return Ref<CameraMode>(follow);
        });
        manager = &Manager::Instance();
    }

    static Ref<PoseMode> AddMode(const Ref<Transform>& parent, const char* name, Type type, Vector3 pose,
                                 float fov) {
        Ref<GameObject> object = GameObject::Create(name, parent);
        object->AddComponent<Game::Character::Config::ThirdPersonConfig>();
        Ref<PoseMode> mode = object->AddComponent<PoseMode>();
        // These fields are set after the component is added, so anything that runs during
        // AddComponent still sees the class defaults.
        mode->type = type;
        mode->pose = pose;
        mode->fov = fov;
        return mode;
    }

    Transform& cameraPose() const { return manager->SceneCamera->transform(); }

    // Must stay the first member: it has to exist before the constructor body creates objects, and
    // it outlives the references.
    engine::Engine engine;
    Ref<Transform> target;
    Ref<GameObject> root;
    Ref<PoseMode> follow;
    Ref<PoseMode> fly;
    Manager* manager = nullptr;
};

TEST_F(CameraManager, StartsInItsFirstModeWithoutATransitionAndHidesTheOthers) {
    EXPECT_EQ(manager->GetCurrentCameraMode(), Ref<CameraMode>(follow));
    EXPECT_EQ(follow->Target, target);
    EXPECT_EQ(follow->inits, 1);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_TRUE(follow->gameObject().activeSelf());
    EXPECT_FALSE(fly->gameObject().activeSelf());
    engine.Step();
    EXPECT_EQ(cameraPose().position(), follow->pose);
    EXPECT_TRUE(Game::Character::Input::InputManager::Instance().IsValid);
}

TEST_F(CameraManager, SettingTheCurrentModeAgainChangesNothing) {
    // Asks for a fast switch, yet the flag stays false below: the call returns before it touches
    // any transition state.
    manager->SetMode(Ref<CameraMode>(follow), true);
    EXPECT_EQ(follow->inits, 1);
    EXPECT_FALSE(manager->FastTranslation);
    EXPECT_FALSE(manager->InTransition());
}

TEST_F(CameraManager, ANewModeBlendsFromTheOldPoseAndTellsWhenItHasArrived) {
    engine.Step();
    int finished = 0;
    // The counter is captured by reference; a final value of 1 shows that the callback does not
    // repeat in the frames after the arrival.
    manager->RegisterTransitionCallback(
        Manager::OnTransitionFinished::DelegateType::Lambda([&finished] { ++finished; }));
    EXPECT_EQ(manager->SetMode(Type::Fly, false), Ref<CameraMode>(fly));
    EXPECT_TRUE(manager->InTransition());
    // The old mode is off at once, so the blend has to work from a stored pose and not from the
    // mode itself.
    EXPECT_FALSE(follow->gameObject().activeSelf());
    // The two poses are about 21 m apart, so after a single frame the camera must have left the
    // first and still be well short of the second.
    engine.Step();
    const Vector3 halfway = cameraPose().position();
    EXPECT_GT(Vector3::Distance(halfway, follow->pose), 0.0f);
    EXPECT_GT(Vector3::Distance(halfway, fly->pose), 1.0f);
    // The smoothing time has shrunk to nothing after 1 s; the field of view needs a few frames more.
    engine.RunFor(1.5f);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_EQ(finished, 1);
    EXPECT_LT(Vector3::Distance(cameraPose().position(), fly->pose), 0.05f);
    EXPECT_NEAR(manager->SceneCamera->fieldOfView, 75.0f, 0.001f);
    EXPECT_NEAR(Quaternion::Angle(cameraPose().rotation(), fly->rotation), 0.0f, 0.01f);
}

TEST_F(CameraManager, APausedFrameStillBlendsButNeitherPlacesTheCameraNorAdvancesTheClock) {
    engine.Step();
    manager->SetMode(Type::Fly, false);
    // A position that belongs to neither mode, so the last check can tell that the stored old pose
    // has been put back over it.
    cameraPose().SetPosition(Vector3(1.0f, 1.0f, 1.0f));
    engine.Step(0.0f);
    EXPECT_TRUE(manager->InTransition());
    EXPECT_EQ(manager->oldModeTransform.timeout, 0.0f);
    EXPECT_EQ(manager->oldModeTransform.speedRatio, 1.0f);
    const Vector3 held = cameraPose().position();
    // A division by the zero frame time would show up here as NaN.
    EXPECT_FALSE(std::isnan(held.x) || std::isnan(held.y) || std::isnan(held.z));
    EXPECT_EQ(held, follow->pose);
}

TEST_F(CameraManager, AModeTypeWithoutAModeIsAnErrorThatLeavesTheViewAlone) {
    try {
        manager->SetMode(Type::Dead, false);
        // Reached only if SetMode returns without throwing.
        FAIL();
    } catch (const std::exception& error) {
        // Compared character for character, so a change to the message's wording has to be made
        // here as well.
        EXPECT_STREQ(error.what(), "Camera Manager not contains moode for 'Dead' mode type.");
    }
    EXPECT_EQ(manager->GetCurrentCameraMode(), Ref<CameraMode>(follow));
    EXPECT_FALSE(manager->InTransition());
}

TEST_F(CameraManager, WithoutAModeNothingRunsAndANewTargetWaitsForTheNextMode) {
    // An empty reference clears the current mode. The target set next is then kept by the manager
    // until a mode takes over.
    manager->SetMode(Ref<CameraMode>(), false);
    const auto other = engine::MakeRef(GameObject::Create("Car")->transform());
    manager->SetCameraTarget(other);
    engine::Engine::Instance().RunFrames(3);
    EXPECT_FALSE(Game::Character::Input::InputManager::Instance().IsValid);
    manager->SetMode(Type::Fly, true);
    EXPECT_EQ(fly->Target, other);
    EXPECT_TRUE(manager->FastTranslation);
    EXPECT_FLOAT_EQ(manager->TransitionSpeed(), 0.2f);
}

TEST_F(CameraManager, AModeMadeCurrentAgainFollowsTheTargetSetWhileItWasAway) {
    const auto car = engine::MakeRef(GameObject::Create("Car")->transform());
    const auto body = engine::MakeRef(GameObject::Create("Body")->transform());
    manager->SetCameraTarget(car);
    EXPECT_EQ(follow->Target, car);
    manager->SetMode(Type::Fly, false);
    manager->SetCameraTarget(body);
    EXPECT_EQ(fly->Target, body);
    // Only the current mode is told of a new target; one that is switched off keeps its old target
    // until it is made current again.
    EXPECT_EQ(follow->Target, car);
    manager->SetMode(Type::ThirdPerson, false);
    EXPECT_EQ(follow->Target, body);
    // Once at the start and once on the return, so coming back initialises the mode again.
    EXPECT_EQ(follow->inits, 2);
}

TEST_F(CameraManager, ASecondSwitchDuringATransitionRestartsTheBlendFromTheHalfBlendedPose) {
    engine.Step();
    manager->SetMode(Type::Fly, false);
    engine.RunFrames(10);
    ASSERT_TRUE(manager->InTransition());
    const Vector3 halfway = cameraPose().position();
    const Quaternion turned = cameraPose().rotation();
    // These three make sure the camera is clear of both poses and still moving; otherwise the
    // resets checked below would prove nothing.
    ASSERT_GT(Vector3::Distance(halfway, follow->pose), 0.5f);
    ASSERT_GT(Vector3::Distance(halfway, fly->pose), 0.5f);
    ASSERT_GT(manager->oldModeTransform.posVel.magnitude(), 0.0f);

    manager->SetMode(Type::ThirdPerson, true);
    // A reference to the live record, so it shows the values as the switch has just left them.
    const Manager::CameraTransform& blend = manager->oldModeTransform;
    EXPECT_TRUE(manager->InTransition());
    EXPECT_EQ(blend.pos, halfway);
    EXPECT_NEAR(Quaternion::Angle(blend.rot, turned), 0.0f, 1e-3f);
    // Speed left over from the way to the fly pose would push the new blend in the wrong
    // direction.
    EXPECT_EQ(blend.posVel, Vector3::zero());
    EXPECT_EQ(blend.rotVel, Vector3::zero());
    EXPECT_EQ(blend.fovVel, 0.0f);
    EXPECT_EQ(blend.timeout, 0.0f);
    EXPECT_EQ(blend.speedRatio, 1.0f);
    // The next frame starts from there, not from either mode's pose.
    engine.Step();
    EXPECT_LT(Vector3::Distance(cameraPose().position(), halfway), 0.5f);
    engine.RunFor(1.0f);
    EXPECT_FALSE(manager->InTransition());
    EXPECT_LT(Vector3::Distance(cameraPose().position(), follow->pose), 0.01f);
}

TEST_F(CameraManager, APointJustOutsideTheViewStillCountsAsSeen) {
    engine.Step();
    const Vector3 eye = cameraPose().position();
    // The current mode has no rotation, so the camera looks along +z: 10 m ahead is in view and 10
    // m behind is not.
    EXPECT_TRUE(manager->IsInCameraFrustrum(eye + Vector3(0.0f, 0.0f, 10.0f)));
    EXPECT_FALSE(manager->IsInCameraFrustrum(eye - Vector3(0.0f, 0.0f, 10.0f)));
    const float nearPlane = manager->SceneCamera->nearClipPlane;
    // 4 cm on the eye's side of the near plane, strictly outside the view, so the test must allow
    // at least that margin.
    EXPECT_TRUE(manager->IsInCameraFrustrum(eye + Vector3(0.0f, 0.0f, nearPlane - 0.04f)));
}

TEST_F(CameraManager, TheCameraRootIsFoundAgainAfterItWasDestroyed) {
    using Game::Character::Utils::CameraInstance;
    EXPECT_EQ(CameraInstance::GetCameraRoot(), root);
    engine::Object::DestroyImmediate(root);
    // The lookup must notice that the root it returned before is gone and answer with a different,
    // live object.
    EXPECT_TRUE(CameraInstance::GetCameraRoot());
    EXPECT_FALSE(CameraInstance::GetCameraRoot() == root);
}

// The component sits two levels down, so a search of the direct children would miss it.
TEST(CameraInstance, FindsAnExistingComponentAnywhereBelowTheRoot) {
    engine::Engine engine;
    Ref<GameObject> root = GameObject::Create("GameCamera");
    Ref<GameObject> deep = GameObject::Create("Somewhere", engine::MakeRef(root->transform()));
    Ref<GameObject> deeper = GameObject::Create("Else", engine::MakeRef(deep->transform()));
    const auto existing = deeper->AddComponent<Game::Character::Input::ThirdPersonInput>();
    using Game::Character::Utils::CameraInstance;
    EXPECT_EQ(CameraInstance::CreateInstance<Game::Character::Input::ThirdPersonInput>("Input"), existing);
    // Still one child: no new "Input" object was added beside the existing branch.
    EXPECT_EQ(root->transform().childCount(), 1);
}

}  // namespace
