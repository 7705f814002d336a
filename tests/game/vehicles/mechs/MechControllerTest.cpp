/*
 * Steers a mech with simulated stick and buttons, then checks its heading, the distance it moved
 * and the clip and pitch of its engine audio source. The movement cases run whole frames: set a
 * control, let time pass, release it, then measure. The pitch cases write the controller's input
 * and call its sound step directly, with no frame between. The last test goes back to a held
 * button to see one sound hold another back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Vector2.h"
#include "game/core/controls/ControlsPanelManager.h"
#include "game/core/controls/MechControlPanel.h"
#include "tests/game/vehicles/mechs/MechFixture.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::Mech::DrivableMech;

class MechController : public MechFixture {};

// Wraps the difference before taking its size, so headings on either side of the 180 seam come out
// close: -179 against 180 gives -359 + 540 = 181, less 180 is 1 degree. std::fmod keeps the sign
// of its input, so a - b must not go below -540.
float AngleBetween(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::abs(d);
}

// The turn steps and the walk, with the desktop's controls. A held turn button turns the mech once by a
// quarter; the next turn needs the button released. The stick held fully back turns it round once.
TEST_F(MechController, TheControlsTurnTheMechInStepsAndWalkIt) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&)> play;
        float yaw;
        // Metres along world -Z (the way a fresh mech faces) and along X.
        float south;
        float east;
    };
    const auto hold = [](const char* button, float seconds) {
        // Captures by copy because it runs after hold has returned. The 0.3 s with the button up
        // lets a second hold count as a new press.
        return [button, seconds](engine::Engine& test) {
            Button(button, true);
            test.RunFor(seconds);
            Button(button, false);
            test.RunFor(0.3f);
        };
    };
    const Case cases[] = {
        {"right held", hold("TurnRight", 3.0f), 90.0f, 0.0f, 0.0f},
        {"left held", hold("TurnLeft", 3.0f), -90.0f, 0.0f, 0.0f},
        {"right twice",
         [hold](engine::Engine& test) {
             hold("TurnRight", 1.5f)(test);
             hold("TurnRight", 1.5f)(test);
         },
         180.0f, 0.0f, 0.0f},
        {"stick back held",
         [](engine::Engine& test) {
             Stick(0.0f, -1.0f);
             test.RunFor(content::kMechTurn180Seconds + 0.1f);
             Stick(0.0f, 0.0f);
             test.RunFor(0.3f);
         },
         180.0f, 0.0f, 0.0f},
        {"walk forward",
         [](engine::Engine& test) {
             Stick(0.0f, 1.0f);
             test.RunFor(2.0f);
             Stick(0.0f, 0.0f);
             test.RunFor(0.5f);
         },
         0.0f, 2.0f * content::kMechWalkSpeed, 0.0f},
        {"turn on the spot",
         [](engine::Engine& test) {
             Stick(1.0f, 0.0f);
             test.RunFor(2.0f);
             Stick(0.0f, 0.0f);
             test.RunFor(0.5f);
         },
         2.0f * content::kMechTurnRate, 0.0f, 0.0f},
    };
    // Each case takes another mech 15 m further along X, from -40 to 35, since the earlier ones
    // are left standing in the scene.
    float x = -40.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<DrivableMech> mech = DriveMech(Vector3(x, 0.0f, 0.0f));
        ASSERT_TRUE(ControllerOf(mech));
        const Vector3 start = mech->transform().position();
        c.play(engine);
        EXPECT_LT(AngleBetween(Yaw(mech), c.yaw), 6.0f) << Yaw(mech);
        const Vector3 moved = mech->transform().position() - start;
        // A walk may miss by a fifth of its length plus 0.3 m; where c.south is 0 only the 0.3 m
        // remains, so a turn that drifts fails.
        EXPECT_NEAR(-moved.z, c.south, 0.2f * c.south + 0.3f);
        EXPECT_NEAR(moved.x, c.east, 0.3f);
        EXPECT_LT(Vector3::Angle(mech->transform().up(), Vector3::up()), 2.0f) << "held upright";
        mech->GetOut();
        engine.RunFor(0.2f);
        x += 15.0f;
    }
}

// Pitch of the steps: walking forward 0.4 + 1 x 0.8 / 1.2; turning on the spot counts 1.2 times; a diagonal
// at full length counts 0.7 times.
TEST_F(MechController, TheFootstepsPitchFollowsTheInput) {
    const Ref<DrivableMech> mech = DriveMech(Vector3::zero());
    const auto controller = ControllerOf(mech);
    struct Case {
        engine::Vector2 move;
        float pitch;
    };
    // Straight ahead gives about 1.067 and a full diagonal 0.4 + 0.99 x 0.667, about 1.06. The
    // half diagonal, of length 0.707, is not scaled by 0.7 and gives about 0.871. No input gives
    // 0.8, not the formula's 0.4.
    const Case cases[] = {{{0.0f, 1.0f}, 0.4f + 0.8f / 1.2f},
                          {{1.0f, 0.0f}, 1.2f},
                          {{1.0f, 1.0f}, 0.4f + std::sqrt(2.0f) * 0.7f * 0.8f / 1.2f},
                          {{0.5f, 0.5f}, 0.4f + std::sqrt(0.5f) * 0.8f / 1.2f},
                          {{0.0f, 0.0f}, 0.8f}};
    for (const Case& c : cases) {
        // A running timer would keep the footsteps from touching the audio source, so it is
        // cleared before each call.
        controller->timerForSpecialSound = 0.0f;
        controller->inputs.move = c.move;
        controller->Footsteps();
        EXPECT_NEAR(controller->EngineAudioSource->pitch(), c.pitch, 1e-4f) << c.move.x << "," << c.move.y;
    }
    // Holds because the case without input comes last in the table.
    EXPECT_EQ(controller->EngineAudioSource->clip(), controller->IdleClip);
    // The target range comes before the source range: 5 in 0 .. 10 lands at 0.5 in 0 .. 1.
    EXPECT_NEAR(::PalmoraGames::Mech::MechController::NormalizeValue(5.0f, 0.0f, 1.0f, 0.0f, 10.0f), 0.5f, 1e-6f);
}

// The bigfoot's turn sound plays once per clip length while a turn button is held, and the steps wait.
TEST_F(MechController, TheBigfootsTurnSoundHoldsTheFootstepsBack) {
    const Ref<DrivableMech> mech = DriveMech(Vector3::zero());
    const auto controller = ControllerOf(mech);
    EXPECT_TRUE(Game::GlobalComponent::MechControlPanel::Instance().RotateLeft->activeSelf());
    EXPECT_TRUE(Game::GlobalComponent::MechControlPanel::Instance().RotateRight->activeSelf());
    EXPECT_EQ(Game::GlobalComponent::ControlsPanelManager::Instance().activePanel->GetPanelType(),
              Game::GlobalComponent::ControlsType::Mech);
    Button("TurnLeft", true);
    engine.RunFor(0.1f);
    const auto turnClip = engine::audio::ClipLibrary::Get("mech_turn");
    EXPECT_EQ(controller->EngineAudioSource->clip(), turnClip);
    // The timer starts at about the clip's length; 0.1 s has run, which leaves 0.05 s of slack for
    // frame steps.
    EXPECT_GT(controller->timerForSpecialSound, turnClip->length() - 0.15f);
    engine.RunFor(turnClip->length() * 0.5f);
    EXPECT_EQ(controller->EngineAudioSource->clip(), turnClip) << "no footsteps meanwhile";
    Button("TurnLeft", false);
    engine.RunFor(turnClip->length());
    EXPECT_EQ(controller->EngineAudioSource->clip(), controller->IdleClip);
}

}  // namespace
}  // namespace game_test
