/*
 * Finds the registered cameras and does the maths that carries points between world, viewport and
 * screen. Enabling a camera registers it with the render module, and the static lookups read that
 * module's list. Going out, a world point passes through the view and projection matrices to a 0-1
 * viewport position, then through the pixel rectangle to the screen. Coming back, the viewport
 * position becomes a ray through the inverse matrix, and a depth picks the point on it. Matrices
 * and rectangles are computed anew on each call, so changes to the public fields take effect at
 * once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"

namespace engine::render {

// Stops at the first tagged camera in the module's list and remembers the first of the list as the
// fallback.
Ref<Camera> Camera::main() {
    RenderModule* module = RenderModule::Find();
    if (module == nullptr) {
        return {};
    }
    Camera* first = nullptr;
    for (Camera* camera : module->cameras()) {
        if (camera->CompareTag("MainCamera")) {
            return MakeRef(*camera);
        }
        first = first ? first : camera;
    }
    return first ? MakeRef(*first) : Ref<Camera>();
}

std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> cameras;
    if (RenderModule* module = RenderModule::Find()) {
        for (Camera* camera : module->cameras()) {
            cameras.push_back(MakeRef(*camera));
        }
    }
    return cameras;
}

int Camera::allCamerasCount() {
    RenderModule* module = RenderModule::Find();
    return module ? static_cast<int>(module->cameras().size()) : 0;
}

void Camera::OnEnable() { RenderModule::Instance().Register(*this); }

// Uses Find and not Instance, so a camera disabled when there is no render module has nothing to
// leave.
void Camera::OnDisable() {
    if (RenderModule* module = RenderModule::Find()) {
        module->Unregister(*this);
    }
}

bool Camera::Render() { return RenderModule::Instance().RenderCamera(*this); }

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }

int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

// Clamps the edges, not the size: x = -0.5 with width 1 on an 800-pixel target leaves 0 to 400.
// The max calls keep the width and height from going negative.
Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(targetWidth());
    const auto h = static_cast<float>(targetHeight());
    const float x0 = Mathf::Clamp01(rect.xMin()) * w;
    const float y0 = Mathf::Clamp01(rect.yMin()) * h;
    const float x1 = Mathf::Clamp01(rect.xMax()) * w;
    const float y1 = Mathf::Clamp01(rect.yMax()) * h;
    return Rect::MinMaxRect(x0, y0, std::max(x1, x0), std::max(y1, y0));
}

// The cast drops the fraction, so a viewport 266.67 pixels wide reports 266.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }

int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Scale is fixed at one, so scaling the camera's object does not stretch the view. The Z flip
    // then puts a point 5 units ahead at view z = -5.
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // The near plane stays above zero and the far plane beyond it, as equal planes would make the
    // projection divide by zero.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearPlane, farPlane);
}

// Dividing by w gives -1 to 1 across the view, which is mapped to 0 to 1, so the centre lands on
// 0.5. The returned z is negative behind the camera; a perspective view mirrors x and y there, so
// callers must check z before using them.
Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector4 clip = viewProjectionMatrix() * Vector4(position.x, position.y, position.z, 1.0f);
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    const float w = Mathf::Abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect r = pixelRect();
    // An empty viewport divides by 1 in place of 0, which keeps the result finite.
    const float w = r.width > 0.0f ? r.width : 1.0f;
    const float h = r.height > 0.0f ? r.height : 1.0f;
    return {(position.x - r.x) / w, (position.y - r.y) / h, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const Ray ray = ViewportPointToRay(position);
    // The ray starts on the near plane; z is measured from the camera along its forward axis.
    const Vector3 forward = transform().forward();
    const float along = Vector3::Dot(ray.direction, forward);
    const float startDepth = Vector3::Dot(ray.origin - transform().position(), forward);
    // A ray away from the centre gains less depth than distance, hence the division. With z = 10,
    // a start depth of 0.3 and along = 0.8, the point lies 9.7 / 0.8 = 12.125 along the ray. A ray
    // that gains no depth answers its own origin.
    const float distance = along > 1e-6f ? (position.z - startDepth) / along : 0.0f;
    return ray.GetPoint(distance);
}

// Undoes the projection for the same viewport position at both ends of the clip range, -1 on the
// near plane and 1 on the far plane, and joins the two. Viewport x = 0.25 becomes clip x = -0.5.
// The divisions by w undo the perspective, and position.z is not read.
Ray Camera::ViewportPointToRay(const Vector3& position) const {
    const Matrix4x4 inverse = viewProjectionMatrix().inverse();
    const float x = position.x * 2.0f - 1.0f;
    const float y = position.y * 2.0f - 1.0f;
    const Vector4 nearClip = inverse * Vector4(x, y, -1.0f, 1.0f);
    const Vector4 farClip = inverse * Vector4(x, y, 1.0f, 1.0f);
    const Vector3 nearPoint = Vector3(nearClip.x, nearClip.y, nearClip.z) / nearClip.w;
    const Vector3 farPoint = Vector3(farClip.x, farClip.y, farClip.z) / farClip.w;
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

}  // namespace engine::render
