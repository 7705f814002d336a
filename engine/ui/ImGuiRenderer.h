#pragma once

#include <memory>

namespace engine::ui {

class ImGuiBackend;

// Draws an ImGui backend's draw data with Dear ImGui's OpenGL 3 renderer into the bound framebuffer,
// over what is there. The GL context must be current whenever it is made, used or destroyed. Texture
// ids in the draw data are engine texture ids: for the draw they become GL textures of its own, made
// from the engine textures' pixels, and afterwards they are put back.
class ImGuiRenderer {
public:
    explicit ImGuiRenderer(ImGuiBackend& backend);
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    void Render();

private:
    struct State;
    ImGuiBackend& m_backend;
    std::unique_ptr<State> m_state;
};

}  // namespace engine::ui
