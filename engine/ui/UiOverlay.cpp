#include "engine/ui/UiOverlay.h"

#include <memory>
#include <unordered_map>

#include "engine/render/ScreenDrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {

UiOverlay::UiOverlay(UiModule& module) : m_module(module) {}

void UiOverlay::RenderOverlay(render::ScreenDrawList& drawList, int /*screenWidth*/, int /*screenHeight*/) {
    // Built here rather than earlier in the frame, so a capture taken at any time shows the UI as it is.
    const DrawList& list = m_module.BuildDrawList();
    std::unordered_map<uint32_t, std::shared_ptr<render::Texture>> textures;
    for (const std::shared_ptr<Texture>& texture : list.textures()) {
        textures.emplace(texture->id(), m_textures.Get(texture));
    }
    const std::shared_ptr<render::Texture> none;
    for (const DrawQuad& quad : list.quads()) {
        // An empty scissor would clip nothing, where a mask of no area hides everything.
        if (quad.clipped && (quad.clip.width <= 0.0f || quad.clip.height <= 0.0f)) {
            continue;
        }
        drawList.SetClipRect(quad.clipped ? quad.clip : Rect());
        const auto texture = textures.find(quad.textureId);
        drawList.DrawQuad(quad.corners, quad.uvs, texture != textures.end() ? texture->second : none, quad.color);
    }
    drawList.SetClipRect(Rect());
    m_textures.Sweep();
}

}  // namespace engine::ui
