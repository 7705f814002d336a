/*
 * Draws the camera image through a material built from a shader found by name, or passes it on
 * without one when the shader is missing. Start publishes the filter's own Width as the shared
 * ChangeWidth, and each Update copies the shared value back. A direct change to Width therefore
 * lasts only until the next Update.
 */
#include "game/weapons/ambient/PostEffectDrawingCrosshatch.h"

#include "engine/core/Time.h"
#include "engine/core/Vector4.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace Game::PostEffect {

namespace {

constexpr float kDefaultWidth = 2.0f;

}  // namespace

float PostEffectDrawingCrosshatch::ChangeWidth = kDefaultWidth;
const engine::StaticResetRegistrar PostEffectDrawingCrosshatch::s_reset{&PostEffectDrawingCrosshatch::ResetStatics};

void PostEffectDrawingCrosshatch::ResetStatics() {
    ChangeWidth = kDefaultWidth;
}

void PostEffectDrawingCrosshatch::Start() {
    // With several filters, the last one to start sets the width for all.
    ChangeWidth = Width;
    ScShader = engine::render::Shader::Find(ShaderName);
}

void PostEffectDrawingCrosshatch::Update() {
    Width = ChangeWidth;
}

void PostEffectDrawingCrosshatch::OnDisable() {
    // The next draw after this builds a new material from the shader, which is kept.
    scMaterial.reset();
}

const std::shared_ptr<engine::render::Material>& PostEffectDrawingCrosshatch::Material() {
    if (!scMaterial && ScShader)
        scMaterial = std::make_shared<engine::render::Material>(ScShader);
    return scMaterial;
}

void PostEffectDrawingCrosshatch::OnRenderImage(const std::shared_ptr<engine::render::RenderTexture>& source,
                                                const std::shared_ptr<engine::render::RenderTexture>& destination) {
    if (!ScShader) {
        engine::render::Graphics::Blit(source, destination, nullptr);
        return;
    }
    timeX += engine::Time::deltaTime();
    // The excess is dropped, not carried over: 100.02 becomes 0, not 0.02.
    if (timeX > TimeWrap)
        timeX = 0.0f;
    // Never null here, since a missing shader has already returned above.
    engine::render::Material& material = *Material();
    material.SetFloat("_TimeX", timeX);
    material.SetFloat("_Distortion", Width);
    const float width = source ? static_cast<float>(source->width()) : 0.0f;
    const float height = source ? static_cast<float>(source->height()) : 0.0f;
    material.SetVector("_ScreenResolution", engine::Vector4(width, height, 0.0f, 0.0f));
    engine::render::Graphics::Blit(source, destination, &material);
}

}  // namespace Game::PostEffect
