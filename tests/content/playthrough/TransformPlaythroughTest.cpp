// The robot's transformation played with the desktop keys on the game scene: into its car at the start
// point, a drive north into the climbing wall's end that hurts the robot through its car, and back into
// the robot where the car stopped; and, in the alley, the transformation refused for lack of space.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/character/transformer/Transformer.h"
#include "game/ui/screen/FadeOutText.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Vector3;

// The moments are picked around the steps of the sequence, from the pose to the finished car, so a
// change to the length of the transformation means moving them. The same body serves throughout,
// since the player never switches it here.
TEST(TransformPlaythrough, ReturnTurnsTheRobotIntoItsCarWhichDrivesRamsTheWallAndTurnsBack) {
    GameSceneRun run;
    run.PlayFile("Transform.input");
    const auto& body = GameSceneRun::Body();
    const auto transformer = body->GetComponent<Transformer>();
    ASSERT_TRUE(transformer);
    {
        SCOPED_TRACE("Return starts the sequence: the pose, then the transformation model");
        run.RunUntil(1.2);
        EXPECT_TRUE(transformer->IsTransformating());
        run.RunUntil(3.0);
        // One model takes the place of the other: at this moment the transformation model is on
        // and the robot's is off.
        EXPECT_TRUE(transformer->transformationModel->activeSelf());
        EXPECT_FALSE(transformer->robotModel->activeSelf());
    }
    {
        SCOPED_TRACE("the car stands at the start point with the player at its wheel and the robot inside");
        run.RunUntil(4.95);
        // Sampled after the sequence has ended but before the drive, as the car must still be
        // within 0.2 m of the start point.
        ASSERT_EQ(transformer->CurrentForm(), TransformerForm::Car);
        const auto car = transformer->Car()->GetComponent<Game::Vehicle::DrivableVehicle>();
        EXPECT_NEAR(car->transform().position().z, -10.0f, 0.2f);
        EXPECT_TRUE(car->controller);
        // The link the next stage rests on: damage to the car is taken from the robot's own
        // health. Full health here shows that the transformation itself costs nothing.
        EXPECT_TRUE(car->GetVehicleStatus()->SharesHealth());
        EXPECT_FLOAT_EQ(body->Health.Current, body->Health.Max);
    }
    {
        SCOPED_TRACE("W drives it north into the climbing wall: the hit lowers the robot's health");
        run.RunUntil(8.0);
        // The car set out from about z -10, so it has covered more than 10 m before the crash.
        EXPECT_GT(transformer->Car()->transform().position().z, 0.0f);
        run.RunUntil(10.5);
        // The crash must cost more than half of the health and yet not kill, which ties the test
        // to the car's speed at the wall and to the damage of collisions.
        EXPECT_LT(body->Health.Current, body->Health.Max * 0.5f);
        EXPECT_FALSE(body->IsDead());
        EXPECT_GT(transformer->Car()->transform().position().z, 10.0f);
    }
    {
        SCOPED_TRACE("Return again: the car goes at once, the robot stands where it stopped, still hurt");
        run.RunUntil(11.2);
        EXPECT_FALSE(transformer->Car());
        EXPECT_TRUE(transformer->IsTransformating());
        run.RunUntil(15.0);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_TRUE(transformer->robotModel->activeSelf());
        // Between 10.2 and 11.2, short of the wall's near face at z 13.5: the robot appears where
        // the car stopped, not back at the start point.
        EXPECT_NEAR(body->transform().position().z, 10.7f, 0.5f);
        // Turning back does not heal; the robot keeps the health the crash left it.
        EXPECT_LT(body->Health.Current, body->Health.Max * 0.5f);
    }
}

TEST(AlleyPlaythrough, BetweenTheAlleysWallsReturnIsRefusedForLackOfSpaceAndTheRobotStaysARobot) {
    GameSceneRun run;
    run.PlayFile("Alley.input");
    const auto& body = GameSceneRun::Body();
    const auto transformer = body->GetComponent<Transformer>();
    ASSERT_TRUE(transformer);
    {
        SCOPED_TRACE("the robot stands between the alley's walls");
        // Just before Return; the next look comes 0.25 s later, so the refusal is caught while its
        // text is still on the screen.
        run.RunUntil(14.45);
        const Vector3 at = body->transform().position();
        EXPECT_NEAR(at.z, -52.0f, 0.75f);
        EXPECT_GT(at.x, 7.0f);
        EXPECT_LT(at.x, 13.0f);
    }
    {
        SCOPED_TRACE("Return: refused, with the text, and nothing starts");
        run.RunUntil(14.7);
        EXPECT_FALSE(transformer->IsTransformating());
        ASSERT_TRUE(transformer->NotEnoughSpaceText);
        EXPECT_TRUE(transformer->NotEnoughSpaceText->IsShown());
        // Waits 4.3 s more. In the open a sequence already under way at 1.2 s has produced the car
        // by 4.95, so one started here by mistake would show by now.
        run.RunUntil(19.0);
        EXPECT_EQ(transformer->CurrentForm(), TransformerForm::Robot);
        EXPECT_FALSE(transformer->Car());
        EXPECT_TRUE(transformer->robotModel->activeSelf());
    }
}

}  // namespace
}  // namespace game_test
