/*
 * Tests the named axes and buttons that game code reads through VirtualInput, whoever writes them:
 * a registered holder, a device, a script or the UI. Axis writes are read back at once, while
 * button writes are read after the engine has stepped, because presses and releases take effect at
 * a fixed point of the frame. JumpPresser writes from an update, pointer handlers write from the
 * input stage, and JumpProbe records what each physics step and update sees, so the tests can
 * compare whole frames.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/PointerButton.h"
#include "engine/input/VirtualInput.h"
#include "InputTestSupport.h"

namespace engine::input {
namespace {

using testing::InputFixture;

class VirtualInputTest : public ::testing::Test, public InputFixture {};

// What a reader sees of the button "Jump" in every physics step and update.
struct Sample {
    int frame;
    bool fixedStep;
    bool held;
    bool down;
    bool up;
};

// Samples are stored, not checked on the spot, because the expected values depend on the frame
// number and are easier to judge after the run.
class JumpProbe : public Behaviour {
    ENGINE_COMPONENT(JumpProbe)
public:
    void FixedUpdate() override { Take(true); }
    void Update() override { Take(false); }
    void Take(bool fixedStep) {
        samples.push_back({Time::frameCount(), fixedStep, VirtualInput::GetButton("Jump"),
                           VirtualInput::GetButtonDown("Jump"), VirtualInput::GetButtonUp("Jump")});
    }
    std::vector<Sample> samples;
};

// Presses "Jump" from a frame's update, as game code would.
class JumpPresser : public Behaviour {
    ENGINE_COMPONENT(JumpPresser)
public:
    void Update() override {
        if (Time::frameCount() == pressFrame) {
            VirtualInput::SetButtonDown("Jump");
        }
        if (Time::frameCount() == releaseFrame) {
            VirtualInput::SetButtonUp("Jump");
        }
    }
    // Frames count from 1 in these tests, so -1 matches none and a presser left unset does
    // nothing.
    int pressFrame = -1;
    int releaseFrame = -1;
};

TEST_F(VirtualInputTest, ASecondRegistrationOfATakenNameIsRefusedAndWritesNowhere) {
    VirtualAxis first = VirtualInput::RegisterAxis("Horizontal");
    VirtualAxis second = VirtualInput::RegisterAxis("Horizontal");
    EXPECT_TRUE(first.isRegistered());
    EXPECT_FALSE(second.isRegistered());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Horizontal"));

    first.Update(0.25f);
    second.Update(-1.0f);
    // The refused handle's -1 is the larger in size and would win if it reached the shared table;
    // it stays in the handle, as the next line shows.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(second.GetValue(), -1.0f);
}

TEST_F(VirtualInputTest, AnAxisReadsZeroWhenNobodyHoldsItsName) {
    EXPECT_EQ(VirtualInput::GetAxis("Nobody"), 0.0f);
    VirtualAxis axis = VirtualInput::RegisterAxis("Vertical");
    axis.Update(0.5f);
    axis.Remove();
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(VirtualInput::AxisExists("Vertical"));

    // The name is free again, and the old handle no longer writes.
    VirtualAxis again = VirtualInput::RegisterAxis("Vertical");
    EXPECT_TRUE(again.isRegistered());
    axis.Update(1.0f);
    // Zero rules out two leftovers: the 1.0 just written through the old handle and the 0.5 from
    // the first time the name was held.
    EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f);
}

TEST_F(VirtualInputTest, RemovingARefusedAxisLeavesTheHolderInPlace) {
    VirtualAxis holder = VirtualInput::RegisterAxis("MapZoom");
    VirtualAxis refused = VirtualInput::RegisterAxis("MapZoom");
    holder.Update(3.0f);
    refused.Remove();
    EXPECT_TRUE(holder.isRegistered());
    // Removing by name alone would have freed "MapZoom" here and read 0. The value 3 also shows
    // that an axis is not clamped to the range -1 to 1.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("MapZoom"), 3.0f);
    holder.Update(4.0f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("MapZoom"), 4.0f);
}

TEST_F(VirtualInputTest, AnAxisReadsTheLargerOfTheHolderAndTheDevices) {
    VirtualAxis stick = VirtualInput::RegisterAxis("Horizontal");
    stick.Update(0.3f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.3f);
    VirtualInput::SetDeviceAxis("Horizontal", -1.0f);
    // Larger means larger in size, with the sign kept: |-1| beats |0.3|, so the axis reads -1. The
    // holder's 0.3 is not overwritten and comes back once the device returns to 0.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), -1.0f);
    VirtualInput::SetDeviceAxis("Horizontal", 0.0f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.3f);
    // A device writes a name that nobody holds.
    VirtualInput::SetDeviceAxis("Radio", 1.0f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Radio"), 1.0f);
}

TEST_F(VirtualInputTest, AButtonNeverSetDownReadsUp) {
    // A release with no press before it must not make an up edge, so all three reads stay false
    // after the step.
    VirtualInput::SetButtonUp("Fire");
    engine.Step();
    EXPECT_FALSE(VirtualInput::GetButton("Fire"));
    EXPECT_FALSE(VirtualInput::GetButtonDown("Fire"));
    EXPECT_FALSE(VirtualInput::GetButtonUp("Fire"));
}

// Frame lengths that give several physics steps (0.05 s: two or three) and none (0.01 s: every other).
struct LatchCase {
    const char* name;
    float frameTime;
    friend std::ostream& operator<<(std::ostream& out, const LatchCase& c) { return out << c.name; }
};

class VirtualInputLatch : public ::testing::TestWithParam<LatchCase>, public InputFixture {};

// A press made in an update waits for the next frame, so every reader sees the edge for one whole
// frame, whether that frame has no physics step or three. Without that, a 0.01 s frame with no
// physics step could swallow the edge before FixedUpdate saw it.
TEST_P(VirtualInputLatch, EdgesHoldThroughEveryStepAndUpdateOfTheFollowingFrame) {
    auto probe = GameObject::Create("Probe")->AddComponent<JumpProbe>();
    auto presser = GameObject::Create("Presser")->AddComponent<JumpPresser>();
    presser->pressFrame = 2;
    presser->releaseFrame = 5;
    for (int i = 0; i < 7; ++i) {
        engine.Step(GetParam().frameTime);
    }
    // Indexed by frame number: the seven steps are frames 1 to 7, and slot 0 stays unused. Another
    // step in the loop above needs another slot.
    bool sawUpdate[8] = {};
    for (const Sample& s : probe->samples) {
        // Pressed in frame 2's update, it reads as went down for the whole of frame 3 and held until
        // released in frame 5; went up for the whole of frame 6.
        EXPECT_EQ(s.down, s.frame == 3) << "frame " << s.frame << (s.fixedStep ? " step" : " update");
        EXPECT_EQ(s.held, s.frame >= 3 && s.frame <= 5) << "frame " << s.frame;
        EXPECT_EQ(s.up, s.frame == 6) << "frame " << s.frame;
        sawUpdate[s.frame] |= !s.fixedStep;
    }
    for (int frame = 1; frame <= 7; ++frame) {
        // Guards against a loop that passed for lack of samples. Only updates are demanded, since
        // at 0.01 s some frames have no physics step.
        EXPECT_TRUE(sawUpdate[frame]);
    }
}

INSTANTIATE_TEST_SUITE_P(VirtualInput, VirtualInputLatch,
                         ::testing::Values(LatchCase{"SeveralPhysicsSteps", 0.05f}, LatchCase{"FewerStepsThanFrames", 0.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualInputTest, APressAndReleaseWithinOneFrameReadsAsWentDownOnceAndWentUp) {
    auto probe = GameObject::Create("Probe")->AddComponent<JumpProbe>();
    // The handler runs in the input stage, ahead of the frame's physics steps and updates, so its
    // writes count in frame 1 itself. Both edges then read true together while held is already
    // false.
    input.SetPointerHandler([](const std::vector<PointerEvent>&) {
        VirtualInput::SetButtonDown("Jump");
        VirtualInput::SetButtonUp("Jump");
    });
    input.Queue(testing::TouchAt(InputEventType::TouchDown, 0, 10, 10));
    engine.Step(0.05f);
    // Nothing may press in the second step: the samples of frame 2 must read false for all three.
    input.SetPointerHandler(nullptr);
    engine.Step(0.05f);
    ASSERT_FALSE(probe->samples.empty());
    for (const Sample& s : probe->samples) {
        EXPECT_EQ(s.down, s.frame == 1);
        EXPECT_EQ(s.up, s.frame == 1);
        EXPECT_FALSE(s.held);
    }
}

TEST_F(VirtualInputTest, WhatTheUiPressesOnPointerEventsCountsInTheSameFrame) {
    auto probe = GameObject::Create("Probe")->AddComponent<JumpProbe>();
    input.SetPointerHandler([](const std::vector<PointerEvent>& events) {
        for (const PointerEvent& e : events) {
            if (e.type == PointerEventType::Down) {
                VirtualInput::SetButtonDown("Jump");
            }
        }
    });
    input.Queue(testing::TouchAt(InputEventType::TouchDown, 0, 10, 10));
    engine.Step();
    ASSERT_FALSE(probe->samples.empty());
    EXPECT_TRUE(probe->samples.back().down);
    EXPECT_TRUE(probe->samples.back().held);
}

TEST_F(VirtualInputTest, TheStockButtonPressesWhileAPointerHoldsItAndLetsGoWhenSwitchedOff) {
    auto button = GameObject::Create("Jump button")->AddComponent<PointerButton>("Jump");
    // Calls the button directly, with no UI or pointer in between. The press comes before the
    // step, which makes it readable afterwards.
    button->OnPointerDown(PointerEvent{});
    engine.Step();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    button->OnPointerUp(PointerEvent{});
    engine.Step();
    EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));

    button->OnPointerDown(PointerEvent{});
    engine.Step();
    // No pointer-up follows, so switching off has to release the button itself; otherwise "Jump"
    // would stay held for good. The step before it lets the press take effect first, which gives
    // the release an edge of its own.
    button->SetEnabled(false);
    engine.Step();
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
}

}  // namespace
}  // namespace engine::input
