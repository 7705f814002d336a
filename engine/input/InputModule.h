#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/input/DesktopMapping.h"
#include "engine/input/InputEvent.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/RawInput.h"
#include "engine/input/VirtualRegistry.h"

namespace engine::input {

class InputRecorder;
class InputScript;
class SdlEventSource;

// The engine's input: it owns the platform's event pump, the device state behind Input, the virtual
// registry behind VirtualInput, the desktop mapping, and the script player and recorder.
//
// At the start of each frame it gathers the frame's events (the platform's, then those queued by
// tests, then the script's), hands them to the recorder, applies them, lets the desktop mapping write
// the virtual names, hands the frame's pointer events to the UI, and then latches the virtual buttons.
class InputModule : public EngineModule {
public:
    using PointerHandler = std::function<void(const std::vector<PointerEvent>&)>;

    InputModule();
    ~InputModule() override;
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    // The running engine's input module, added when there is none yet.
    static InputModule& Instance();
    // The running engine's input module, or null.
    static InputModule* Find();

    std::string_view name() const override { return "Input"; }
    void BeginFrame() override;
    void EndFrame() override;

    // Delivered at the start of the next frame, after the platform's events.
    void Queue(InputEvent event);
    void Queue(const std::vector<InputEvent>& events);

    const RawInput& raw() const { return m_raw; }
    RawInput& raw() { return m_raw; }
    const VirtualRegistry& registry() const { return m_registry; }
    VirtualRegistry& registry() { return m_registry; }

    DesktopMapping& mapping() { return m_mapping; }
    // A new table keeps the running scene's rule for the mouse buttons.
    void SetMapping(DesktopMapping mapping);
    // Reads the player's mapping file in the persistent data folder, writing the default one there
    // first when there is none.
    void LoadPlayerMapping();
    static std::string PlayerMappingPath();

    // The UI toolkit receives each frame's pointer events here, before the virtual buttons latch, so
    // that what its controls press counts in the same frame. Its owner clears it before going away.
    void SetPointerHandler(PointerHandler handler) { m_pointerHandler = std::move(handler); }

    void Play(InputScript script);
    // False, with the reason logged, when the file is not a script.
    bool PlayScript(const std::string& path);
    // The real length the playing script gives to the next frame, if any.
    std::optional<float> ScriptedFrameTime() const;
    const InputScript* script() const { return m_script.get(); }

    // Records into memory; recorder() gives the text.
    void StartRecording();
    // False when the file cannot be written.
    bool StartRecording(const std::string& path);
    void StopRecording();
    const InputRecorder* recorder() const { return m_recorder.get(); }

    void SetCursorLocked(bool locked);
    void SetCursorVisible(bool visible);

private:
    void ApplyToApplication(const InputEvent& event);
    void ApplyEvent(const InputEvent& event);

    RawInput m_raw;
    VirtualRegistry m_registry;
    DesktopMapping m_mapping;
    std::unique_ptr<SdlEventSource> m_platform;
    std::unique_ptr<InputScript> m_script;
    std::unique_ptr<InputRecorder> m_recorder;
    std::vector<InputEvent> m_queued;
    std::vector<InputEvent> m_frameEvents;
    PointerHandler m_pointerHandler;
};

}  // namespace engine::input
