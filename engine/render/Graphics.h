#pragma once

#include <memory>

namespace engine::render {

class Material;
class RenderTexture;

// Drawing calls for image effects, valid while a camera renders (inside OnRenderImage).
class Graphics {
public:
    // Draws `source` over the whole of `destination` through the material's screen-filter shader. A
    // null material, a missing shader or one that is no screen filter copies the image unchanged.
    // The filter reads "_MainTex" as the source and gets "_ScreenResolution" (w, h, 1/w, 1/h) set.
    static void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
                     const Material* material = nullptr);
};

}  // namespace engine::render
