// The player robot of the game scene turning into its car and back: the sequence's times, the shared
// health, the cool-down, the refusal for lack of space and the forced and instant returns.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerDieManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/transformer/Transformer.h"
#include "game/core/pool/PoolManager.h"
#include "game/ui/screen/FadeOutText.h"
#include "game/vehicles/kinds/DrivableCarForTransformer.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/npc/status/DriverStatus.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::PlayerManager;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleStatus;

// Seconds of the robot-to-car sequence: the pose, then the model's animation.
constexpr float kPose = 0.3f;
constexpr float kAnimation = 3.54f;
// On the open field, clear of everything.
const Vector3 kField(0.0f, 0.0f, 50.0f);
// Between the alley's walls.
const Vector3 kAlley(10.0f, 0.0f, -52.0f);

class TransformerTest : public SaveStoreFixture {
protected:
    TransformerTest() {
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Game");
        engine.RunFor(1.0f);
        body = PlayerManager::Instance().Player;
        transformer = body->GetComponent<Transformer>();
        PlaceRobot(kField, 0.0f);
    }
    ~TransformerTest() override {
        engine::input::VirtualInput::SetButtonUp("Action");
        engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
    }

    void PlaceRobot(const Vector3& at, float heading) {
        body->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0.0f, heading, 0.0f));
        body->GetComponent<engine::physics::Rigidbody>()->SetVelocity(Vector3::zero());
        engine.RunFor(0.5f);
    }

    void PressAction() {
        engine::input::VirtualInput::SetButtonDown("Action");
        engine.Step();
        engine::input::VirtualInput::SetButtonUp("Action");
    }

    Ref<VehicleStatus> CarStatus() const {
        return transformer->Car()->GetComponent<DrivableVehicle>()->GetVehicleStatus();
    }

    // Instances with a part of kind T taken from their pools, the inactive ones included.
    template <class T>
    static size_t OutOfPools() {
        const auto& pools = Game::GlobalComponent::PoolManager::Instance();
        size_t out = 0;
        for (const auto& part : engine::Object::FindObjectsOfType<T>(true))
            out += pools.PrefabOf(engine::MakeRef(part->gameObject())) ? 1 : 0;
        return out;
    }

    bool Kinematic() const { return body->GetComponent<engine::physics::Rigidbody>()->isKinematic; }

    Ref<Game::Character::CharacterController::Player> body;
    Ref<Transformer> transformer;
};

TEST_F(TransformerTest, TheRobotTurnsIntoItsCarAtTheSequencesTimesAndBack) {
    ASSERT_TRUE(transformer);
    const Vector3 start = body->transform().position();
    const float health = body->Health.Current;
    PressAction();
    engine.RunFor(kPose - 0.1f);
    EXPECT_TRUE(transformer->IsTransformating());
    EXPECT_TRUE(transformer->robotModel->activeSelf()) << "the pose holds the robot";
    EXPECT_FALSE(transformer->transformationModel->activeSelf());

    engine.RunFor(0.2f + kAnimation * 0.5f);
    EXPECT_FALSE(transformer->robotModel->activeSelf());
    EXPECT_TRUE(transformer->transformationModel->activeSelf());
    EXPECT_TRUE(Kinematic());
    const Vector3 half = transformer->transformationCollider->size;
    EXPECT_GT(half.z, 1.0f) << "the box grows";
    EXPECT_LT(half.z, 3.2f);
    EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);

    engine.RunFor(kAnimation * 0.5f + 0.1f);
    ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
    EXPECT_FALSE(transformer->IsTransformating());
    EXPECT_FALSE(transformer->transformationModel->activeSelf());
    EXPECT_FALSE(transformer->transformationCollider->gameObject().activeSelf());
    const Ref<DrivableVehicle> car = transformer->Car()->GetComponent<DrivableVehicle>();
    EXPECT_LT(Vector3::Distance(car->transform().position(), start + transformer->carOffset), 0.2f)
        << car->transform().position().x << " " << car->transform().position().y << " " << car->transform().position().z
        << " from " << start.x << " " << start.y << " " << start.z;
    EXPECT_LT(car->MainRigidbody()->velocity().magnitude(), 0.5f) << "the car starts at rest";
    EXPECT_TRUE(car->controller) << "the player is at the wheel";
    EXPECT_TRUE(CarStatus()->SharesHealth());
    EXPECT_FLOAT_EQ(CarStatus()->HealthStat().Current, health);
    EXPECT_EQ(Ref<engine::Transform>(body->transform().parent()), Ref<engine::Transform>(car->transform()));

    // The car form drives.
    engine::input::VirtualInput::SetDeviceAxis("Vertical", 1.0f);
    engine.RunFor(3.0f);
    engine::input::VirtualInput::SetDeviceAxis("Vertical", 0.0f);
    EXPECT_GT(Vector3::Distance(car->transform().position(), start), 5.0f);
    engine.RunFor(3.0f);

    const Vector3 carAt = car->transform().position();
    transformer->Transform();
    EXPECT_TRUE(transformer->IsTransformating());
    EXPECT_FALSE(car->gameObject().activeSelf()) << "the car goes at once";
    EXPECT_FALSE(body->transform().parent());
    EXPECT_LT(Vector3::Distance(body->transform().position(), carAt - transformer->carOffset), 0.3f);
    engine.RunFor(kAnimation + 0.1f);
    EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
    EXPECT_FALSE(transformer->IsTransformating());
    EXPECT_TRUE(transformer->robotModel->activeSelf());
    EXPECT_FALSE(Kinematic());
    EXPECT_TRUE(body->enabled());
    EXPECT_FLOAT_EQ(body->Health.Current, health);
}

// The car form is entered and left through the player's one instant entry and exit: the car is the vehicle
// driven, the seat holds the robot, the log names the car; after the way back nothing of it is left.
TEST_F(TransformerTest, TheCarFormIsEnteredAndLeftThroughThePlayersInstantEntryAndExit) {
    auto& interactions = Game::Character::PlayerInteractionsManager::Instance();
    PressAction();
    engine.RunFor(kPose + kAnimation + 0.2f);
    ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
    const Ref<DrivableVehicle> car = transformer->Car()->GetComponent<DrivableVehicle>();
    EXPECT_TRUE(interactions.inVehicle);
    EXPECT_EQ(interactions.LastDrivableVehicle, car);
    ASSERT_TRUE(body->InitiatedDriverStatus) << "the seat takes the driver's hits";
    EXPECT_TRUE(body->InitiatedDriverStatus->IsPlayer());
    EXPECT_FALSE(interactions.GetInVehicleButton->activeInHierarchy());

    engine.RunFor(1.5f);
    transformer->Transform();
    EXPECT_FALSE(interactions.inVehicle);
    EXPECT_FALSE(car->controller);
    engine.RunFor(kAnimation + 0.5f);
    EXPECT_FALSE(body->InitiatedDriverStatus) << "the seat went back to its pool";
    EXPECT_FALSE(interactions.GetOutVehicleButton->activeInHierarchy());
    EXPECT_TRUE(body->enabled());
}

// Hits on the car are hits on the robot; the car's way back to its pool heals nobody.
TEST_F(TransformerTest, DamageToTheCarFormLowersTheRobotsHealthWhichItKeeps) {
    transformer->Transform();
    engine.RunFor(kPose + kAnimation + 0.2f);
    ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
    const float before = body->Health.Current;
    CarStatus()->OnHit(DamageType::Collision, nullptr, 30.0f, Vector3::zero(), Vector3::zero(), 1.0f);
    EXPECT_NEAR(body->Health.Current, before - 30.0f, 0.5f);
    const Ref<VehicleStatus> status = CarStatus();
    transformer->Transform();
    engine.RunFor(kAnimation + 0.2f);
    ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
    // The robot regenerates slowly; a refill would have brought it back to its maximum.
    EXPECT_LT(body->Health.Current, before - 25.0f);
    EXPECT_FALSE(status->SharesHealth());
    const float after = body->Health.Current;
    status->OnHit(DamageType::Collision, nullptr, 20.0f, Vector3::zero(), Vector3::zero(), 1.0f);
    EXPECT_FLOAT_EQ(body->Health.Current, after) << "the returned car no longer holds the robot's health";
}

TEST_F(TransformerTest, TheAlleyRefusesTheCarWithTheTextAndARequestWithinTheCoolDownIsIgnored) {
    for (const float heading : {90.0f, 0.0f}) {
        PlaceRobot(kAlley, heading);
        engine.RunFor(1.1f);
        transformer->Transform();
        EXPECT_FALSE(transformer->IsTransformating()) << heading;
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        ASSERT_TRUE(transformer->NotEnoughSpaceText);
        EXPECT_TRUE(transformer->NotEnoughSpaceText->IsShown());
    }
    // Out in the open half a second later: still within the cool-down of the refused request.
    body->transform().SetPosition(kField);
    engine.RunFor(0.5f);
    transformer->Transform();
    EXPECT_FALSE(transformer->IsTransformating());
    engine.RunFor(0.6f);
    transformer->Transform();
    EXPECT_TRUE(transformer->IsTransformating());
    engine.RunFor(3.0f);
    EXPECT_FALSE(transformer->NotEnoughSpaceText->IsShown()) << "the text fades out";
}

// With every car of the car form's pool out the transformation is refused before it starts: the robot
// stays a robot, says why, and turns into a car once one is back.
TEST_F(TransformerTest, ACarPoolAtItsLimitRefusesTheTransformationAndTheRobotStaysARobot) {
    auto& pools = Game::GlobalComponent::PoolManager::Instance();
    std::vector<Ref<engine::GameObject>> taken;
    while (const Ref<engine::GameObject> other = pools.TryGetFromPool(transformer->carPrefab))
        taken.push_back(other);
    ASSERT_FALSE(taken.empty());
    engine.RunFor(1.1f);
    transformer->Transform();
    EXPECT_FALSE(transformer->IsTransformating());
    ASSERT_TRUE(transformer->NoFreeCarText);
    EXPECT_TRUE(transformer->NoFreeCarText->IsShown());
    EXPECT_FALSE(transformer->NotEnoughSpaceText->IsShown()) << "not a lack of space";
    engine.RunFor(kPose + kAnimation + 0.2f);
    EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
    EXPECT_TRUE(transformer->robotModel->activeSelf());
    EXPECT_FALSE(transformer->Car());
    EXPECT_FALSE(Kinematic());
    EXPECT_TRUE(body->enabled());

    pools.ReturnToPool(taken.back());
    taken.pop_back();
    transformer->Transform();
    engine.RunFor(kPose + kAnimation + 0.2f);
    EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Car);
    EXPECT_TRUE(transformer->Car());
    for (const auto& other : taken)
        pools.ReturnToPool(other);
}

// The player drives the car form: with every driving controller, or every cabin part, out, the
// transformation is refused before it starts and nothing of it is left taken; once one is back the robot
// turns into a car that it drives.
TEST_F(TransformerTest, AFullControllerOrCabinPoolRefusesTheTransformationWhole) {
    auto& pools = Game::GlobalComponent::PoolManager::Instance();
    const Ref<DrivableVehicle> carTemplate = transformer->carPrefab->GetComponent<DrivableVehicle>();
    ASSERT_TRUE(carTemplate);
    ASSERT_TRUE(carTemplate->VehicleSpecificPrefab);
    const std::vector<std::pair<const char*, Ref<engine::GameObject>>> fullPools = {
        {"controller", carTemplate->VehicleControllerPrefab},
        {"cabin part", engine::MakeRef(carTemplate->VehicleSpecificPrefab->gameObject())},
    };
    for (const auto& [what, prefab] : fullPools) {
        SCOPED_TRACE(what);
        std::vector<Ref<engine::GameObject>> taken;
        while (const Ref<engine::GameObject> other = pools.TryGetFromPool(prefab))
            taken.push_back(other);
        ASSERT_FALSE(taken.empty());
        engine.RunFor(1.1f);
        const size_t controllersOut = OutOfPools<Game::Vehicle::VehicleController>();
        const size_t partsOut = OutOfPools<Game::Vehicle::VehicleSpecific>();
        transformer->Transform();
        EXPECT_FALSE(transformer->IsTransformating());
        EXPECT_TRUE(transformer->NoFreeCarText->IsShown());
        EXPECT_EQ(OutOfPools<Game::Vehicle::DrivableCarForTransformer>(), 0u) << "the car went back";
        EXPECT_EQ(OutOfPools<Game::Vehicle::VehicleController>(), controllersOut);
        EXPECT_EQ(OutOfPools<Game::Vehicle::VehicleSpecific>(), partsOut);
        engine.RunFor(kPose + kAnimation + 0.2f);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_FALSE(transformer->Car());
        EXPECT_TRUE(transformer->robotModel->activeSelf());
        EXPECT_FALSE(Kinematic());

        pools.ReturnToPool(taken.back());
        taken.pop_back();
        transformer->Transform();
        engine.RunFor(kPose + kAnimation + 0.2f);
        ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
        const Ref<DrivableVehicle> car = transformer->Car()->GetComponent<DrivableVehicle>();
        ASSERT_TRUE(car->controller) << "the player is at the wheel";
        EXPECT_TRUE(car->controller->gameObject().activeSelf());
        EXPECT_TRUE(car->controller->IsInitialized);
        EXPECT_FALSE(car->HasReservedController());

        engine.RunFor(1.1f);
        transformer->Transform();
        engine.RunFor(kAnimation + 0.5f);
        ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        for (const auto& other : taken)
            pools.ReturnToPool(other);
    }
}

// A forced return in the middle of the sequence gives the car it had taken back to its pool.
TEST_F(TransformerTest, AForcedReturnMidSequenceGivesTheTakenCarBack) {
    auto& pools = Game::GlobalComponent::PoolManager::Instance();
    PressAction();
    engine.RunFor(kPose + 0.5f);
    ASSERT_TRUE(transformer->IsTransformating());
    transformer->ForcedResetToRobotForm();
    engine.Step();
    for (const auto& car : engine::Object::FindObjectsOfType<DrivableVehicle>()) {
        if (car->GetComponent<Game::Vehicle::DrivableCarForTransformer>()) {
            EXPECT_FALSE(pools.PrefabOf(engine::MakeRef(car->gameObject()))) << "no car form is left out";
        }
    }
}

// Action is a held button: held through a sequence, the car turns straight back.
TEST_F(TransformerTest, HoldingActionSwapsTheFormsBackAndForth) {
    engine::input::VirtualInput::SetButtonDown("Action");
    engine.RunFor(kPose + kAnimation + 0.2f);
    EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Car);
    EXPECT_TRUE(transformer->IsTransformating()) << "already on its way back";
    engine.RunFor(kAnimation);
    EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
}

// A body that dies in its car form: the car goes back to its pool without the robot's health.
// The robot killed in its car form: out at once, and the car back in its pool without the robot's health.
TEST_F(TransformerTest, DyingInTheCarFormGetsOutAndReturnsTheCar) {
    auto* deaths = Game::Character::CharacterController::PlayerDieManager::Instance();
    ASSERT_TRUE(deaths);
    deaths->LoadSceneController = nullptr;
    transformer->Transform();
    engine.RunFor(kPose + kAnimation + 0.2f);
    ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
    const Ref<engine::GameObject> car = transformer->Car();
    body->OnHit(DamageType::Bullet, nullptr, 2.0f * body->Health.Max, Vector3::zero(), Vector3::zero(), 0.0f);
    EXPECT_TRUE(body->IsDead());
    EXPECT_TRUE(deaths->DeadEventTriggered());
    EXPECT_FALSE(Game::Character::PlayerInteractionsManager::Instance().inVehicle);
    EXPECT_FALSE(body->transform().parent());
    EXPECT_FALSE(car->activeSelf()) << "the car went back to its pool";
    EXPECT_FALSE(transformer->Car());
}

TEST_F(TransformerTest, DeInitInTheCarFormReturnsTheCar) {
    transformer->Transform();
    engine.RunFor(kPose + kAnimation + 0.2f);
    ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
    const Ref<engine::GameObject> car = transformer->Car();
    const Ref<VehicleStatus> status = CarStatus();
    const float health = body->Health.Current;
    transformer->DeInit();
    EXPECT_FALSE(car->activeSelf());
    EXPECT_FALSE(transformer->Car());
    EXPECT_FALSE(body->transform().parent());
    EXPECT_FALSE(status->SharesHealth());
    status->OnHit(DamageType::Collision, nullptr, 20.0f, Vector3::zero(), Vector3::zero(), 1.0f);
    EXPECT_FLOAT_EQ(body->Health.Current, health);
    transformer->Init(TransformerForm::Robot);
}

TEST_F(TransformerTest, SwitchingFormsMidSequenceLeavesAStandingRobotAndNoCar) {
    transformer->Transform();
    engine.RunFor(kPose + 1.0f);
    ASSERT_TRUE(transformer->IsTransformating());
    PlayerManager::Instance().SwitchTransformer(1);
    EXPECT_FALSE(transformer->IsTransformating());
    EXPECT_TRUE(transformer->robotModel->activeSelf());
    EXPECT_FALSE(transformer->transformationModel->activeSelf());
    EXPECT_FALSE(Kinematic());
    PlayerManager::Instance().SwitchTransformer(0);
    engine.RunFor(kAnimation);
    EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
    EXPECT_FALSE(transformer->Car());
}

}  // namespace
}  // namespace game_test
