#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine::input {

// Writes the input of a live run as an input script (InputScript's format), frame by frame with each
// frame's real length, so that playing it back with the same frame lengths replays the run exactly.
// It writes into a file, or keeps the text when it has none.
class InputRecorder {
public:
    InputRecorder();
    // Records into the file at `path`, replacing it; false when it cannot be opened.
    bool Open(const std::string& path);

    // The events that enter the input module at the start of a frame.
    void Record(const std::vector<InputEvent>& events);
    // The frame has ended after `step` seconds of real time: its block is written.
    void EndFrame(int frame, float step);
    void Flush();

    // What was recorded, when recording into memory.
    const std::string& text() const { return m_text; }

private:
    void Write(const std::string& text);

    std::vector<InputEvent> m_frameEvents;
    std::optional<float> m_lastStep;
    std::ofstream m_file;
    std::string m_text;
};

}  // namespace engine::input
