#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine::render {

// Casts its material's picture onto the opaque surfaces inside its view (a marker on the ground): the
// material's "_MainTex" tinted by its colour, or a soft round spot of the colour without a texture.
class Projector final : public Behaviour {
    ENGINE_COMPONENT(Projector)

public:
    Projector() = default;
    Projector(const Projector&) = default;

    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    std::shared_ptr<Material> material;
    // Layers it does not draw on.
    int ignoreLayers = 0;

    // World space to the projector's clip space (OpenGL's, as cameras use).
    Matrix4x4 worldToProjectionMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
