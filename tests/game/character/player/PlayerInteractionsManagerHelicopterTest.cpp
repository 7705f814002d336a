// Getting into the game scene's helicopter on the helipad with the humanoid body, and out of it on the pad
// and in the air.

#include <gtest/gtest.h>

#include <cmath>

#include "content/scenes/Helipad.h"
#include "content/scenes/Scenes.h"
#include "content/templates/Players.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualInput.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/ragdoll/RagdollWakeUper.h"
#include "game/core/controls/HelicopterControlPanel.h"
#include "game/vehicles/controllers/HelicopterController.h"
#include "game/vehicles/kinds/DrivableHelicopter.h"
#include "tests/game/core/scenes/HumanoidInGameSceneFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::Player;
using Game::Vehicle::DrivableHelicopter;
using Game::Vehicle::HelicopterController;

class PlayerInteractionsManagerHelicopter : public HumanoidInGameSceneFixture {
protected:
    PlayerInteractionsManagerHelicopter() {
        interactions = &Game::Character::PlayerInteractionsManager::Instance();
        helicopter = engine::Object::FindObjectOfType<DrivableHelicopter>();
    }

    Ref<Player> Body() const { return interactions->Player().As<Player>(); }

    void UseKey() {
        engine::input::VirtualInput::SetButtonDown("Action");
        engine.RunFor(0.1f);
        engine::input::VirtualInput::SetButtonUp("Action");
    }

    // Walked in with the use key from a step beside the door, and through the boarding.
    void Board() {
        const Vector3 door = helicopter->VehiclePoints.EnterFromPositions.front()->position();
        Body()->transform().SetPosition(door + (door - helicopter->transform().position()).normalized() * 1.0f);
        engine.RunFor(0.5f);
        ASSERT_EQ(interactions->LastDrivableVehicle.Get(), helicopter.Get());
        UseKey();
        engine.RunFor(6.0f);
        ASSERT_TRUE(interactions->inVehicle);
    }

    Game::Character::PlayerInteractionsManager* interactions = nullptr;
    Ref<DrivableHelicopter> helicopter;
};

// The helicopter stands on the helipad; the use key walks the body to its door and seats it, the seat blend
// runs its 3 s although no car came first, and 5 s on the panel's get-out button shows. On the pad the
// pilot steps out beside it.
TEST_F(PlayerInteractionsManagerHelicopter, TheUseKeyWalksTheBodyInAndOutOnThePad) {
    ASSERT_TRUE(helicopter);
    EXPECT_NEAR(helicopter->transform().position().x, content::kHelipadX, 0.1f);
    EXPECT_NEAR(helicopter->transform().position().z, content::kHelipadZ, 0.1f);
    EXPECT_NEAR(helicopter->transform().position().y, content::kHelipadHeight, 0.1f) << "on the pad";
    // Rolled a little, as it may stand after a landing: the get-in levels it.
    helicopter->transform().SetEulerAngles(Vector3(0.0f, 0.0f, 4.0f));
    Board();
    EXPECT_EQ(helicopter->controller.As<HelicopterController>()->GetVehicleType(), Game::Vehicle::VehicleType::Copter);
    EXPECT_LT(std::abs(engine::Mathf::DeltaAngle(helicopter->transform().eulerAngles().z, 0.0f)), 0.5f);
    EXPECT_FLOAT_EQ(interactions->tweakTimeOut, 3.0f);
    EXPECT_EQ(Body()->transform().parent().Get(), &helicopter->transform());
    EXPECT_TRUE(interactions->sitInVehicle);
    const auto& panel = Game::GlobalComponent::HelicopterControlPanel::Instance();
    EXPECT_TRUE(panel.gameObject().activeInHierarchy()) << "the helicopter's own panel";
    EXPECT_TRUE(panel.GetOutButton->activeInHierarchy());

    ASSERT_TRUE(helicopter->IsGrounded());
    UseKey();
    engine.RunFor(3.0f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(Body()->IsJumpingOut());
    EXPECT_FALSE(Body()->transform().parent());
    EXPECT_TRUE(Body()->enabled());
    EXPECT_LT(Vector3::Distance(Body()->transform().position(), helicopter->transform().position()), 4.0f);
}

// In the air the pilot jumps: 2.7 s later the body is free, facing back at the helicopter, and the empty
// helicopter tips over and falls.
TEST_F(PlayerInteractionsManagerHelicopter, LeavingInTheAirIsAJumpAndTheHelicopterFalls) {
    ASSERT_TRUE(helicopter);
    Board();
    helicopter->SetCurrentBladesRotateSpeed(12.0f);
    engine::input::VirtualInput::SetDeviceAxis("Vertical_Heli", 1.0f);
    engine.RunFor(2.0f);
    engine::input::VirtualInput::SetDeviceAxis("Vertical_Heli", 0.0f);
    engine.RunFor(0.5f);
    ASSERT_FALSE(helicopter->IsGrounded());
    const float height = helicopter->transform().position().y;
    ASSERT_GT(height, 5.0f);
    const Vector3 facing = helicopter->transform().forward();
    interactions->GetOutFromVehicle(false);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_TRUE(Body()->IsJumpingOut());
    engine.RunFor(2.6f);
    EXPECT_TRUE(Body()->IsJumpingOut());
    engine.RunFor(0.3f);
    EXPECT_FALSE(Body()->IsJumpingOut());
    EXPECT_FALSE(Body()->transform().parent());
    EXPECT_LT(Vector3::Dot(Body()->transform().forward(), facing), 0.0f) << "faces back";
    engine.RunFor(3.0f);
    EXPECT_LT(helicopter->transform().position().y, height - 3.0f) << "the empty helicopter falls";
    EXPECT_FALSE(helicopter->controller);
}

// Dying at the controls: the body leaves the helicopter and lies as a ragdoll that does not get up.
TEST_F(PlayerInteractionsManagerHelicopter, ADeathAtTheControlsLeavesARagdollThatStaysDown) {
    ASSERT_TRUE(helicopter);
    Board();
    const Ref<Player> body = Body();
    interactions->DieInCar();
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(helicopter->controller);
    EXPECT_FALSE(body->transform().parent()) << "out of the helicopter's hierarchy";
    engine.RunFor(1.0f);
    ASSERT_TRUE(body->CurrentRagdoll());
    EXPECT_FALSE(body->CurrentRagdoll()->GetComponentInChildren<Game::Enemy::RagdollWakeUper>(true));
}

}  // namespace
}  // namespace game_test
