/*
 * Forwards image-effect blits to the render module, and draws nothing when there is no module to
 * be found.
 */
#include "engine/render/Graphics.h"

#include "engine/render/RenderModule.h"

namespace engine::render {

void Graphics::Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const Material* material) {
    if (RenderModule* module = RenderModule::Find()) {
        module->Blit(source, destination, material);
    }
}

}  // namespace engine::render
