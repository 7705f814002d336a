#pragma once

#include <vector>

#include "engine/ui/GuiBackend.h"

namespace engine::ui {

// Keeps every call of the last finished GUI pass, for tests and headless tools to read.
class GuiRecorder final : public GuiBackend {
public:
    void BeginFrame(int screenWidth, int screenHeight) override;
    void Submit(const GuiCall& call) override { m_frame.push_back(call); }
    void EndFrame() override;

    // The calls of the last finished pass, in call order.
    const std::vector<GuiCall>& calls() const { return m_calls; }
    std::vector<GuiCall> CallsOfKind(GuiCallKind kind) const;
    // The first call of this kind whose text is `text`, or null.
    const GuiCall* Find(GuiCallKind kind, std::string_view text) const;
    int screenWidth() const { return m_width; }
    int screenHeight() const { return m_height; }

private:
    std::vector<GuiCall> m_frame;
    std::vector<GuiCall> m_calls;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine::ui
