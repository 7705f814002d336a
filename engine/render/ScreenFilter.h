#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/IImageEffect.h"
#include "engine/render/Material.h"

namespace engine::render {

// Draws the camera's image through a material ("PostEffect/ColorFilter", "PostEffect/Underwater",
// "PostEffect/Drawing_Crosshatch"); without a material or shader the image passes unchanged.
class ScreenFilter final : public Behaviour, public IImageEffect {
    ENGINE_COMPONENT(ScreenFilter)

public:
    ScreenFilter() = default;
    explicit ScreenFilter(std::shared_ptr<Material> material) : material(std::move(material)) {}
    ScreenFilter(const ScreenFilter&) = default;

    std::shared_ptr<Material> material;

    void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& destination) override;
};

}  // namespace engine::render
