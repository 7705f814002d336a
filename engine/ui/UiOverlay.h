#pragma once

#include "engine/render/IOverlayRenderer.h"
#include "engine/ui/UiTextureCache.h"

namespace engine::ui {

class UiModule;

// Draws the canvases over the scene: the UI module's draw list, quad by quad in draw order, with the
// UI's textures copied for the renderer and each quad's clip rectangle as a scissor.
class UiOverlay final : public render::IOverlayRenderer {
public:
    explicit UiOverlay(UiModule& module);

    void RenderOverlay(render::ScreenDrawList& drawList, int screenWidth, int screenHeight) override;

    const UiTextureCache& textures() const { return m_textures; }

private:
    UiModule& m_module;
    UiTextureCache m_textures;
};

}  // namespace engine::ui
