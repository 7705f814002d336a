/*
 * Checks the text form of input scripts from three sides: playing them through an input module,
 * writing them back out, and refusing bad text or files. The playing tests step the fixture's
 * engine and read the state a game would see after each frame. The parsing tests need no engine
 * and work on InputScript alone. File loading goes through PlayScript, which answers with false
 * and an error in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/VirtualInput.h"
#include "HostileFiles.h"
#include "InputTestSupport.h"

namespace engine::input {
namespace {

using testing::InputFixture;

// The fixture half supplies the engine, input and log members used below.
class InputScriptTest : public ::testing::Test, public InputFixture {};

// On a parse failure the test is marked failed but goes on with an empty script, so no caller has
// to check before using the result.
InputScript MustParse(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return script ? std::move(*script) : InputScript{};
}

TEST_F(InputScriptTest, AScriptReplaysToTheSameVirtualStateFrameByFrame) {
    // Blocks are placed either by frame number or by time. Frame 6 starts at 5/60 s, before 0.1,
    // so the time block waits for frame 7.
    input.Play(MustParse(R"(# walk forward, jump, look with a finger
frame 2
  axis 1 Vertical
  button down Jump
frame 3
  button up Jump
  touch down 0 100 100
frame 4
  touch move 0 130 90
time 0.1        # frame 7 starts at 6/60 s
  axis 0 Vertical
  axis -0.5 Mouse X
  key down Escape
)"));
    struct Expected {
        float vertical;
        bool jump;
        bool jumpDown;
        bool jumpUp;
        int touches;
        float mouseX;
        bool escapeDown;
    };
    // Frames 5 and 6 have no block and keep what was set. Button and key edges last one frame, but
    // an axis set by a script stays until it is set again: Mouse X is still -0.5 in frame 8. The
    // finger is never lifted, so it counts to the end.
    const std::vector<Expected> frames = {
        {0, false, false, false, 0, 0, false},     // 1
        {1, true, true, false, 0, 0, false},       // 2
        {1, false, false, true, 1, 0, false},      // 3
        {1, false, false, false, 1, 0, false},     // 4
        {1, false, false, false, 1, 0, false},     // 5
        {1, false, false, false, 1, 0, false},     // 6
        {0, false, false, false, 1, -0.5f, true},  // 7
        {0, false, false, false, 1, -0.5f, false}, // 8
    };
    // State is read after the Step, so row i describes frame i + 1.
    for (size_t i = 0; i < frames.size(); ++i) {
        engine.Step();
        const Expected& e = frames[i];
        const int frame = Time::frameCount();
        EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), e.vertical) << "frame " << frame;
        EXPECT_EQ(VirtualInput::GetButton("Jump"), e.jump) << "frame " << frame;
        EXPECT_EQ(VirtualInput::GetButtonDown("Jump"), e.jumpDown) << "frame " << frame;
        EXPECT_EQ(VirtualInput::GetButtonUp("Jump"), e.jumpUp) << "frame " << frame;
        EXPECT_EQ(Input::touchCount(), e.touches) << "frame " << frame;
        EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), e.mouseX) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), e.escapeDown) << "frame " << frame;
    }
    // Running out of blocks ends the script but does not undo its state: the finger rests where
    // frame 4 moved it.
    EXPECT_TRUE(input.script()->finished());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 90));
}

TEST_F(InputScriptTest, FrameStepsLastUntilTheNextOne) {
    // Frame 2 has no block and frame 3 names no step, so both keep 0.05; 0.01 holds from frame 4
    // on.
    input.Play(MustParse("frame 1 step 0.05\nframe 3\nframe 4 step 0.01\n"));
    const std::vector<float> expected = {0.05f, 0.05f, 0.05f, 0.01f, 0.01f};
    for (const float step : expected) {
        ASSERT_TRUE(input.ScriptedFrameTime());
        // Asking does not move the script on: it is asked again for the Step and must give the
        // same length.
        EXPECT_FLOAT_EQ(*input.ScriptedFrameTime(), step);
        engine.Step(*input.ScriptedFrameTime());
    }
    // Three frames of 0.05 and two of 0.01.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.17f);
    // Before the first step in the script there is no length to give, rather than a default one.
    EXPECT_FALSE(MustParse("frame 2 step 0.1\n").FrameStep(1));
}

TEST(InputScript, EveryEventReadsBackAsWritten) {
    // Already in the form ToText writes, with its two-space indent and number format, so the
    // comparison can be exact. The two mouse lines cover a move with a delta and one without.
    const std::string text =
        "frame 1 step 0.016666668\n"
        "  key down Mouse0\n"
        "  key up KeypadPeriod\n"
        "  mouse move 10.5 20 -3 4\n"
        "  mouse move 1 2\n"
        "  wheel -1\n"
        "  touch down 3 1 2\n"
        "  touch move 3 1.25 2\n"
        "  touch up 3 1.25 2\n"
        "  touch cancel 4 0 0\n"
        "  pad down LeftShoulder\n"
        "  pad up DPadLeft\n"
        "  pad axis RightTrigger 0.333\n"
        "  axis 0.1 Mouse ScrollWheel\n"
        "  button down Fire2\n"
        "  button up Fire2\n"
        "  focus off\n"
        "  pause on\n"
        "  quit\n"
        "time 2.5\n";
    const InputScript script = MustParse(text);
    EXPECT_EQ(script.ToText(), text);
    // The closing time line has no events yet still counts as a block.
    ASSERT_EQ(script.blocks().size(), 2u);
    // Event 12 is the axis line: its name holds a space and must come back whole.
    EXPECT_EQ(script.blocks()[0].events[12].name, "Mouse ScrollWheel");
}

TEST(InputScript, RejectsWhatItCannotPlayNamingTheLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"key down W\n", "line 1: an event before"},
        {"frame 1\nkey down Nope\n", "line 2: unknown key"},
        {"frame 0\n", "line 1: frame needs"},
        {"frame 2\nframe 1\n", "line 2: frames must not go back"},
        {"time 1\ntime 0.5\n", "line 2: times must not go back"},
        {"frame 1 step -1\n", "step"},
        {"frame 1\n\n# fine\ntouch down -1 0 0\n", "line 4: touch needs an id"},
        {"frame 1\nmouse move 1\n", "unknown statement"},
        {"frame 1\naxis nan Horizontal\n", "axis needs a value"},
        {"frame 1\nfocus maybe\n", "focus needs on or off"},
        {"frame 1\njump\n", "unknown statement"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        // Checks the reason as well, so that text refused for some other fault does not pass.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(InputScriptTest, AMissingScriptFileIsReported) {
    // The path must appear in the error, so the user can tell which file was meant.
    EXPECT_FALSE(input.PlayScript("/nonexistent/input.txt"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "/nonexistent/input.txt"));
}

TEST_F(InputScriptTest, WhatIsNoRegularFileOrPastTheSizeIsRefusedWithTheReason) {
    const test_support::TempFolder folder("input-script");
    // The parser's own limit is passed in, which makes the large file exactly one byte too long.
    for (const testing::HostileFile& file : testing::HostileFiles(folder, InputScript::kMaxFileBytes)) {
        // Cleared for each file, so an earlier message cannot satisfy the check below.
        log->Clear();
        EXPECT_FALSE(input.PlayScript(file.path)) << file.name;
        EXPECT_TRUE(log->Contains(LogLevel::Error, file.path + ": " + file.reason)) << file.name;
    }
}

}  // namespace
}  // namespace engine::input
