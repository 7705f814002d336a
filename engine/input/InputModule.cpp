/*
 * Runs the engine's input once per frame: BeginFrame merges platform, queued and scripted events
 * into one list, and that list is both recorded and applied, so a recording holds what the frame
 * acted on. ApplyEvent routes each event to the virtual registry, the application or the raw
 * device state. The mapping then derives virtual input from the raw state, and the latch closes
 * the frame's virtual buttons. EndFrame completes the recorder's block once the frame is over. The
 * player and recorder are optional and exist only between their start and their replacement or
 * removal.
 */
#include "engine/input/InputModule.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlEventSource.h"

namespace engine::input {
namespace {

// The running engine's input module once found: scripts ask for it several thousand times a run, and the
// engine's lookup walks its list each time. Modules are only added while an engine runs, so the first one
// found stays the answer until it goes (its destructor forgets it) or a new engine starts (the reset).
InputModule* g_found = nullptr;
void ForgetFound() { g_found = nullptr; }
const StaticResetRegistrar s_reset{&ForgetFound};

}  // namespace

InputModule::InputModule()
    : m_mapping(DesktopMapping::Default()), m_platform(std::make_unique<SdlEventSource>()) {}

// Defined here, where the forward-declared types behind the unique_ptr members are complete. The
// cache is cleared only if it points at this module, so destroying another instance leaves it
// alone.
InputModule::~InputModule() {
    if (g_found == this) {
        g_found = nullptr;
    }
    if (m_recorder) {
        m_recorder->Flush();
    }
}

InputModule& InputModule::Instance() { return Engine::Instance().GetOrAddModule<InputModule>(); }

InputModule* InputModule::Find() {
    // A failed lookup is not remembered: while the pointer is null each call searches again, so a
    // module added later is still found.
    if (g_found == nullptr && Engine::Exists()) {
        g_found = Engine::Instance().GetModule<InputModule>();
    }
    return g_found;
}

void InputModule::Queue(InputEvent event) { m_queued.push_back(std::move(event)); }

void InputModule::Queue(const std::vector<InputEvent>& events) {
    m_queued.insert(m_queued.end(), events.begin(), events.end());
}

void InputModule::BeginFrame() {
    m_raw.BeginFrame(Time::realtimeSinceStartupAsDouble());
    // Last frame's events stay in this member until here; clearing keeps the vector's capacity for
    // the next gathering.
    m_frameEvents.clear();
    m_platform->Poll(m_frameEvents);
    m_frameEvents.insert(m_frameEvents.end(), m_queued.begin(), m_queued.end());
    // Anything queued from now on waits for the next BeginFrame. Because Queue writes to this
    // separate list, a call made while events are being applied does not disturb the loop below.
    m_queued.clear();
    if (m_script) {
        m_script->TakeEvents(Time::frameCount(), Time::realtimeSinceStartupAsDouble(), m_frameEvents);
    }
    // Recording after the script's events means that a played script ends up in the recording as
    // well.
    if (m_recorder) {
        m_recorder->Record(m_frameEvents);
    }
    for (const InputEvent& event : m_frameEvents) {
        ApplyEvent(event);
    }
    // Must follow the loop above, since the mapping works from the raw state that the frame's
    // events have just updated.
    m_mapping.Apply(m_raw, m_registry);
    if (m_pointerHandler && !m_raw.pointerEvents().empty()) {
        m_pointerHandler(m_raw.pointerEvents());
    }
    m_registry.Latch();
}

void InputModule::EndFrame() {
    if (m_recorder) {
        m_recorder->EndFrame(Time::frameCount(), Time::unscaledDeltaTime());
    }
}

void InputModule::ApplyEvent(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::AxisValue:
            m_registry.SetDeviceAxis(event.name, event.value);
            break;
        case InputEventType::ButtonDown:
            m_registry.SetButtonDown(event.name);
            break;
        case InputEventType::ButtonUp:
            m_registry.SetButtonUp(event.name);
            break;
        case InputEventType::Focus:
        case InputEventType::Pause:
        case InputEventType::Quit:
            ApplyToApplication(event);
            break;
        // Keys, mouse, touch and gamepad events all end here.
        default:
            m_raw.Apply(event);
            break;
    }
}

void InputModule::ApplyToApplication(const InputEvent& event) {
    Engine& engine = Engine::Instance();
    if (event.type == InputEventType::Focus) {
        // A key let go while another window has the focus may send no up event here, so held input
        // is released first, before the engine learns of the loss.
        if (event.value == 0.0f) {
            m_raw.ReleaseAll();
        }
        engine.SetApplicationFocused(event.value != 0.0f);
    } else if (event.type == InputEventType::Pause) {
        engine.SetApplicationPaused(event.value != 0.0f);
    } else {
        Application::Quit();
    }
}

std::string InputModule::PlayerMappingPath() {
    const std::string& folder = Application::persistentDataPath();
    return folder.empty() ? std::string() : folder + "/InputMapping.json";
}

void InputModule::SetMapping(DesktopMapping mapping) {
    // Overwrites the flag in the incoming table with the current one before the move, so whatever
    // value the caller set there is ignored.
    mapping.mouseButtonsNeedLockedPointer = m_mapping.mouseButtonsNeedLockedPointer;
    m_mapping = std::move(mapping);
}

void InputModule::LoadPlayerMapping() {
    const std::string path = PlayerMappingPath();
    // With no persistent folder the path is empty, and the built-in defaults are used without
    // touching a file.
    SetMapping(path.empty() ? DesktopMapping::Default() : DesktopMapping::LoadOrCreate(path));
}

void InputModule::Play(InputScript script) { m_script = std::make_unique<InputScript>(std::move(script)); }

bool InputModule::PlayScript(const std::string& path) {
    std::string error;
    // A script that fails to load leaves the one already playing in place, because Play is reached
    // only on success.
    std::optional<InputScript> script = InputScript::Load(path, error);
    if (!script) {
        Log::Error("Cannot play the input script " + error);
        return false;
    }
    Play(std::move(*script));
    return true;
}

std::optional<float> InputModule::ScriptedFrameTime() const {
    // Asks one frame ahead: while the frame count is 41, the answer is the step for frame 42.
    return m_script ? m_script->FrameStep(Time::frameCount() + 1) : std::nullopt;
}

void InputModule::StartRecording() { m_recorder = std::make_unique<InputRecorder>(); }

bool InputModule::StartRecording(const std::string& path) {
    auto recorder = std::make_unique<InputRecorder>();
    // The new recorder is opened before it replaces the old one, so a failure leaves a running
    // recording going.
    if (!recorder->Open(path)) {
        Log::Error("Cannot record input into " + path);
        return false;
    }
    m_recorder = std::move(recorder);
    return true;
}

void InputModule::StopRecording() {
    if (m_recorder) {
        m_recorder->Flush();
    }
    // Destroys the recorder together with any text kept in memory; read recorder()->text() before
    // stopping.
    m_recorder.reset();
}

void InputModule::SetCursorLocked(bool locked) {
    m_raw.SetCursorLocked(locked);
    // The platform takes both flags together, so they are read back from the raw state rather than
    // passing just the changed one.
    m_platform->ApplyCursor(m_raw.cursorLocked(), m_raw.cursorVisible());
}

void InputModule::SetCursorVisible(bool visible) {
    m_raw.SetCursorVisible(visible);
    m_platform->ApplyCursor(m_raw.cursorLocked(), m_raw.cursorVisible());
}

}  // namespace engine::input
