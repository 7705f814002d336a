/*
 * Gives input tests an engine to run and ready-made events to feed it. A test builds an event with
 * these helpers, queues it on the input module and steps the engine, while log lines land in
 * memory to be searched. The log is global, so the sink must come off when the test ends.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"

namespace engine::input::testing {

// A fresh engine with an input module and a memory log, on the simulated 60 Hz clock.
struct InputFixture {
    InputFixture() {
        Log::SetConsoleEnabled(false);
        Log::AddSink(log);
    }
    ~InputFixture() { Log::RemoveSink(log); }

    // Members are built in this order: the module needs a finished engine, and the log must exist
    // before the constructor's body adds it.
    Engine engine;
    InputModule& input = engine.AddModule<InputModule>();
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

inline InputEvent Key(InputEventType type, KeyCode key) {
    InputEvent event;
    event.type = type;
    event.code = static_cast<int32_t>(key);
    return event;
}

inline InputEvent MouseTo(float x, float y) {
    InputEvent event;
    event.type = InputEventType::MouseMove;
    event.position = {x, y};
    event.hasDelta = false;
    return event;
}

inline InputEvent TouchAt(InputEventType type, int32_t id, float x, float y) {
    InputEvent event;
    event.type = type;
    event.code = id;
    event.position = {x, y};
    return event;
}

inline InputEvent Pad(InputEventType type, int32_t code, float value = 0.0f) {
    InputEvent event;
    event.type = type;
    event.code = code;
    event.value = value;
    return event;
}

}  // namespace engine::input::testing
