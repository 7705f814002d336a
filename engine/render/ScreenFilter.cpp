/*
 * Hands the camera's image to Graphics::Blit with the current material, or with null when none is
 * set.
 */
#include "engine/render/ScreenFilter.h"

#include "engine/render/Graphics.h"

namespace engine::render {

void ScreenFilter::OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                                 const std::shared_ptr<RenderTexture>& destination) {
    Graphics::Blit(source, destination, material.get());
}

}  // namespace engine::render
