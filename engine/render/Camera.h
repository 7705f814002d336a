#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine::render {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the world. Cameras draw in order of `depth` (lowest first) into the screen or their
// target texture. All the maths here works without a GL context: screen points have their origin at
// the bottom left of the camera's target, in pixels, and z is the distance in front of the camera.
class Camera final : public Behaviour {
    ENGINE_COMPONENT(Camera)

public:
    Camera() = default;
    Camera(const Camera&) = default;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    int cullingMask = LayerMask::kEverything;
    // Whether the scene's fog (RenderSettings) tints this camera's picture; a map seen from far above
    // turns it off, or a close fog would cover the whole of it.
    bool fog = true;
    float depth = 0.0f;
    // The part of the target drawn into, normalised.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // Null: the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Ref<Camera> main();
    static std::vector<Ref<Camera>> allCameras();
    static int allCamerasCount();

    // The target's size in pixels (the screen's, or the target texture's) and the viewport in it.
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to a right-handed view space looking down -Z: the game's left-handed space is mirrored here.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point (pixels; z is ignored).
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    // Draws this camera now, outside the frame: into its target texture (a tool's off-screen picture,
    // headless too). False when no GL context can be had.
    bool Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderModule;
    // The order cameras were enabled in, for cameras of equal depth.
    uint64_t m_enableSerial = 0;
};

}  // namespace engine::render
