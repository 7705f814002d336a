/*
 * Runs a fixed list of input events through one engine while they are recorded, replays the
 * recording's text in a second engine, and compares what a component read in both, line by line.
 * LiveRun and Replay each build their own engine, input module and Tracer, so the recorded text is
 * the only thing handed from one to the other. Frame lengths travel in that text too, which is why
 * Replay asks the module for each step instead of being given it. A smaller test drives
 * InputRecorder by hand to pin down which frames get written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/VirtualInput.h"
#include "InputTestSupport.h"

namespace engine::input {
namespace {

using Type = InputEventType;

// A look pad as the on-screen controls make one: it holds "Horizontal_R" and writes the first
// finger's motion; and a trace of what the game would read, once per update and physics step.
class Tracer : public Behaviour {
    ENGINE_COMPONENT(Tracer)
public:
    // The axis is held only while the component is enabled; OnDisable gives the name back.
    void OnEnable() override { look = VirtualInput::RegisterAxis("Horizontal_R"); }
    void OnDisable() override { look.Remove(); }
    void FixedUpdate() override { Trace("step"); }
    void Update() override {
        // Written before the trace, so the update line shows this frame's motion. GetTouch throws
        // when there is no such touch, hence the count check; without a finger the axis is written
        // as 0, so old motion does not linger.
        look.Update(Input::touchCount() > 0 ? Input::GetTouch(0).deltaPosition.x : 0.0f);
        Trace("update");
    }
    void Trace(const char* where) {
        std::ostringstream line;
        // Runs are compared as text, so a float that differs past the stream's six significant
        // digits goes unnoticed. The three jump values are held, pressed and released: a tap
        // inside one frame reads "011".
        line << Time::frameCount() << " " << where << " t=" << Time::time() << " dt=" << Time::deltaTime()
             << " H=" << VirtualInput::GetAxis("Horizontal") << " V=" << VirtualInput::GetAxis("Vertical")
             << " R=" << VirtualInput::GetAxis("Horizontal_R") << " mx=" << VirtualInput::GetAxis("Mouse X")
             << " jump=" << VirtualInput::GetButton("Jump") << VirtualInput::GetButtonDown("Jump")
             << VirtualInput::GetButtonUp("Jump") << " fire=" << VirtualInput::GetButton("Fire")
             << " touches=" << Input::touchCount() << " o=" << Input::GetKeyDown(KeyCode::O);
        // The phase is cast to print as a number. Finger 1 in phase 1 at (1520, 220) with one tap
        // gives "[1 1 1520,220 1]".
        for (const Touch& touch : Input::touches()) {
            line << " [" << touch.fingerId << " " << static_cast<int>(touch.phase) << " " << touch.position.x << ","
                 << touch.position.y << " " << touch.tapCount << "]";
        }
        trace.push_back(line.str());
    }
    VirtualAxis look;
    std::vector<std::string> trace;
};

InputEvent MouseMove(float x, float y, float dx, float dy) {
    InputEvent event;
    event.type = Type::MouseMove;
    event.position = {x, y};
    event.delta = {dx, dy};
    return event;
}

// A live run with uneven frame lengths, as a window's clock gives them.
std::vector<std::string> LiveRun(std::string& recording) {
    Engine engine;
    auto& input = engine.AddModule<InputModule>();
    auto tracer = GameObject::Create("Tracer")->AddComponent<Tracer>();
    // Started before the first Step, so the recording holds the run from frame 1.
    input.StartRecording();
    // One inner list per frame. The third presses and releases Space at once, the case where a
    // recording that kept only held state would lose the tap; the empty ones let edges and motion
    // die away.
    const std::vector<std::vector<InputEvent>> frames = {
        {testing::Key(Type::KeyDown, KeyCode::W)},
        {},
        {testing::Key(Type::KeyDown, KeyCode::Space), testing::Key(Type::KeyUp, KeyCode::Space),
         testing::Pad(Type::PadAxis, static_cast<int>(GamepadAxis::LeftX), -0.7f)},
        {MouseMove(300, 300, 4, -2), testing::Key(Type::KeyDown, KeyCode::Mouse0)},
        {MouseMove(340, 310, 40, 10)},
        {testing::TouchAt(Type::TouchDown, 9, 1500, 200), MouseMove(345, 310, 5, 0)},
        {testing::TouchAt(Type::TouchMove, 9, 1520, 220), testing::Key(Type::KeyUp, KeyCode::Mouse0)},
        {testing::Key(Type::KeyDown, KeyCode::O), testing::Key(Type::KeyUp, KeyCode::W)},
        {testing::TouchAt(Type::TouchUp, 9, 1520, 220), testing::Pad(Type::PadButtonDown, 0)},
        {},
        {testing::Pad(Type::PadButtonUp, 0)},
        {},
    };
    // Six lengths over twelve frames, so each is used twice. Neighbours differ, which makes the
    // recorder note a new step for every frame.
    const std::vector<float> steps = {0.016f, 0.033f, 0.007f, 0.05f, 0.4f, 0.016f};
    for (size_t i = 0; i < frames.size(); ++i) {
        // Queued before the Step that is to consume them; the other way round each event would
        // land one frame late.
        input.Queue(frames[i]);
        engine.Step(steps[i % steps.size()]);
    }
    // Text and trace are both copied out before the local engine is destroyed.
    recording = input.recorder()->text();
    return tracer->trace;
}

std::vector<std::string> Replay(const std::string& recording, int frames) {
    std::string error;
    auto script = InputScript::Parse(recording, error);
    EXPECT_TRUE(script) << error;
    Engine engine;
    auto& input = engine.AddModule<InputModule>();
    auto tracer = GameObject::Create("Tracer")->AddComponent<Tracer>();
    input.Play(std::move(*script));
    for (int i = 0; i < frames; ++i) {
        // Asked before the Step, as it gives the length of the frame about to run. The fallback of
        // 0 only lets the loop go on after a failed expectation.
        const auto step = input.ScriptedFrameTime();
        EXPECT_TRUE(step) << "frame " << i + 1;
        engine.Step(step.value_or(0.0f));
    }
    return tracer->trace;
}

TEST(InputRecorder, ItsRecordingReplaysARunExactly) {
    Log::SetConsoleEnabled(false);
    std::string recording;
    const std::vector<std::string> live = LiveRun(recording);
    // The run exercised what it should: a tap of Jump, the stick, the look pad and both fingers.
    auto seen = [&](const std::string& text) {
        return std::any_of(live.begin(), live.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // R=40 is the mouse finger going from x 300 to 340, and mx=4 is the same move at a tenth per
    // pixel. H=-0.625 comes from the stick at -0.7, so the processed axis is compared, not the raw
    // one. The touch from source 9 is finger 1 because the mouse already holds finger 0.
    for (const char* text : {"jump=011", "H=-0.625", "R=40", "mx=4", "o=1", "[1 1 1520,220 1]"}) {
        EXPECT_TRUE(seen(text)) << text;
    }
    // Must match the number of frames in LiveRun.
    const std::vector<std::string> replayed = Replay(recording, 12);
    // Fatal, since the loop below indexes both traces by the live one's length.
    ASSERT_EQ(replayed.size(), live.size()) << recording;
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(replayed[i], live[i]) << "line " << i;
    }
}

TEST(InputRecorder, WritesOnlyFramesThatHaveEventsOrANewLength) {
    InputRecorder recorder;
    recorder.EndFrame(1, 0.02f);
    recorder.EndFrame(2, 0.02f);
    // Events recorded now belong to the frame closed by the next EndFrame, here frame 3.
    recorder.Record({testing::Key(Type::KeyDown, KeyCode::Tab)});
    recorder.EndFrame(3, 0.02f);
    recorder.EndFrame(4, 0.03f);
    // Frame 2 is left out: no events and the length of frame 1. Frame 3 has an event but no new
    // length, so no step is written; frame 4 is there for its length alone.
    EXPECT_EQ(recorder.text(),
              "# Recorded input: play it back with --input-script.\n"
              "frame 1 step 0.02\n"
              "frame 3\n"
              "  key down Tab\n"
              "frame 4 step 0.03\n");
}

}  // namespace
}  // namespace engine::input
