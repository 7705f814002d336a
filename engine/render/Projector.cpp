/*
 * Builds the matrix that takes world points into a projector's clip space, and lists the projector
 * with the RenderModule while it is enabled.
 */
#include "engine/render/Projector.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"

namespace engine::render {

Matrix4x4 Projector::worldToProjectionMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out. Negating z turns a view along +Z into OpenGL's view along
    // -Z.
    const Matrix4x4 view =
        Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
    // Keeps the depth range from collapsing, which would divide by zero: near 0.1 with far 0.05
    // gives far 0.101.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspectRatio;
        return Matrix4x4::Ortho(-w, w, -h, h, nearPlane, farPlane) * view;
    }
    return Matrix4x4::Perspective(fieldOfView, aspectRatio, nearPlane, farPlane) * view;
}

void Projector::OnEnable() { RenderModule::Instance().Register(*this); }

void Projector::OnDisable() {
    // Find, unlike Instance, does not add a module during shutdown.
    if (RenderModule* module = RenderModule::Find()) {
        module->Unregister(*this);
    }
}

}  // namespace engine::render
