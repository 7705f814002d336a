/*
 * Collects the running pass in one list and swaps it into another at the end, so readers see the
 * last finished pass while a new one is recorded.
 */
#include "engine/ui/GuiRecorder.h"

namespace engine::ui {

void GuiRecorder::BeginFrame(int screenWidth, int screenHeight) {
    m_frame.clear();
    m_width = screenWidth;
    m_height = screenHeight;
}

void GuiRecorder::EndFrame() {
    m_calls.swap(m_frame);
}

std::vector<GuiCall> GuiRecorder::CallsOfKind(GuiCallKind kind) const {
    std::vector<GuiCall> found;
    for (const GuiCall& call : m_calls) {
        if (call.kind == kind) {
            found.push_back(call);
        }
    }
    return found;
}

// The pointer leads into the recorded list, so it must not be kept across passes.
const GuiCall* GuiRecorder::Find(GuiCallKind kind, std::string_view text) const {
    for (const GuiCall& call : m_calls) {
        if (call.kind == kind && call.text == text) {
            return &call;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
