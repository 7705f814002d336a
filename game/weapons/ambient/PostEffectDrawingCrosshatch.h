#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/StaticReset.h"
#include "engine/render/IImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Game::PostEffect {

// A screen filter on a camera that redraws its image as pen hatching. Its width follows the shared
// ChangeWidth, so one assignment changes every such filter at once.
class PostEffectDrawingCrosshatch : public engine::Behaviour, public engine::render::IImageEffect {
    ENGINE_COMPONENT(PostEffectDrawingCrosshatch)

public:
    static constexpr const char* ShaderName = "PostEffect/Drawing_Crosshatch";
    // The time value wraps back to zero past this.
    static constexpr float TimeWrap = 100.0f;

    static float ChangeWidth;

    PostEffectDrawingCrosshatch() = default;
    // Designer values only: the material belongs to the filter that made it.
    PostEffectDrawingCrosshatch(const PostEffectDrawingCrosshatch& other)
        : Behaviour(other), IImageEffect(other), ScShader(other.ScShader), Width(other.Width) {}

    std::shared_ptr<const engine::render::Shader> ScShader;
    float timeX = 1.0f;
    float Width = 2.0f;

    // Made from the shader on first use and kept until the filter is switched off.
    const std::shared_ptr<engine::render::Material>& Material();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnRenderImage(const std::shared_ptr<engine::render::RenderTexture>& source,
                       const std::shared_ptr<engine::render::RenderTexture>& destination) override;

private:
    static void ResetStatics();
    static const engine::StaticResetRegistrar s_reset;

    std::shared_ptr<engine::render::Material> scMaterial;
};

}  // namespace Game::PostEffect
