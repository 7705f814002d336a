/*
 * Turns each frame's events into a block of script text and sends it to a file or to memory.
 * Record collects events during the frame, and EndFrame writes them with the frame number and,
 * when it changed, the frame's length.
 */
#include "engine/input/InputRecorder.h"

#include <charconv>

#include "engine/input/InputScript.h"

namespace engine::input {

// No file is open yet, so this header goes into memory; Open later moves it to the file.
InputRecorder::InputRecorder() { Write("# Recorded input: play it back with --input-script.\n"); }

bool InputRecorder::Open(const std::string& path) {
    m_file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_file) {
        return false;
    }
    // Carries over what was written before opening, then empties the memory copy, so text() holds
    // nothing while a file is in use.
    m_file << m_text;
    m_text.clear();
    return static_cast<bool>(m_file);
}

void InputRecorder::Record(const std::vector<InputEvent>& events) {
    m_frameEvents.insert(m_frameEvents.end(), events.begin(), events.end());
}

void InputRecorder::EndFrame(int frame, float step) {
    // A frame with no events and the same length as the last written one needs no block.
    if (m_frameEvents.empty() && m_lastStep == step) {
        return;
    }
    std::string block = "frame " + std::to_string(frame);
    // An unchanged step is left out, since InputScript::FrameStep carries the last one forward.
    if (m_lastStep != step) {
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, step);
        block += " step " + std::string(buffer, end);
        m_lastStep = step;
    }
    block += "\n";
    for (const InputEvent& event : m_frameEvents) {
        block += "  " + InputScript::FormatEvent(event) + "\n";
    }
    m_frameEvents.clear();
    Write(block);
}

void InputRecorder::Flush() {
    if (m_file.is_open()) {
        m_file.flush();
    }
}

void InputRecorder::Write(const std::string& text) {
    if (m_file.is_open()) {
        m_file << text;
    } else {
        m_text += text;
    }
}

}  // namespace engine::input
