#pragma once

#include <memory>

namespace engine::render {

class RenderTexture;

// A behaviour on a camera's object that filters what the camera drew. The camera hands it the image
// it drew (`source`) and where the result goes (`destination`); the effect draws with Graphics::Blit.
// Effects run in the order of the object's components; effects of disabled behaviours are skipped.
class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;
};

}  // namespace engine::render
