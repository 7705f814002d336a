#pragma once

#include <memory>
#include <vector>

#include "engine/ui/GuiBackend.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

class ImGuiRenderer;

// Draws the GUI calls of a pass with Dear ImGui into its background draw list, in its own ImGui
// context, so the renderer only has to draw ImGui's draw data. Texture ids in the draw data are the
// ids of engine textures (FindTexture gives them back); the font atlas texture is ImGui's own, with
// rows top down as its UVs expect.
class ImGuiBackend final : public GuiBackend {
public:
    ImGuiBackend();
    ~ImGuiBackend() override;
    ImGuiBackend(const ImGuiBackend&) = delete;
    ImGuiBackend& operator=(const ImGuiBackend&) = delete;

    void BeginFrame(int screenWidth, int screenHeight) override;
    void Submit(const GuiCall& call) override;
    void EndFrame() override;

    // The ImDrawData of the last finished pass (null before the first), for the renderer.
    const void* drawData() const;
    int vertexCount() const;
    const std::shared_ptr<Texture>& fontTexture() const { return m_fontTexture; }
    const Texture* FindTexture(uint32_t id) const;
    // Makes this backend's ImGui context the current one.
    void MakeCurrent() const;

    // What draws the draw data on the GPU, when something does. It lives inside the ImGui context and
    // goes before it.
    void SetRenderer(std::unique_ptr<ImGuiRenderer> renderer);
    ImGuiRenderer* renderer() const { return m_renderer.get(); }

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::shared_ptr<Texture> m_fontTexture;
    std::vector<std::shared_ptr<Texture>> m_frameTextures;
    std::unique_ptr<ImGuiRenderer> m_renderer;
};

}  // namespace engine::ui
