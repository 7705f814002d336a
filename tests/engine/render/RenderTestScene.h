/*
 * Gives rendering tests a small offscreen window, helpers that fill a scene, and ways to judge the
 * resulting picture. A test adds a camera and objects, calls Capture to run one frame and read it
 * back, then looks at single pixels or counts those near a colour. The fixture owns the engine,
 * which is constructed before the window is added to it.
 */
#pragma once

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/OffscreenWindow.h"

namespace engine::render::test {

// A window on SDL's offscreen driver, small enough that llvmpipe draws it at once.
class RenderTestScene : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    RenderTestScene() : engine(test_support::Windowed()) {
        test_support::AddWindow(engine, kWidth, kHeight, "render test");
    }

    // The solid background, black unless given, makes every pixel without an object predictable.
    static Ref<Camera> AddCamera(const Vector3& position, const Color& background = Color::black()) {
        Ref<GameObject> object = GameObject::Create("Camera");
        object->SetTag("MainCamera");
        object->transform().SetPosition(position);
        Ref<Camera> camera = object->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }

    static Ref<GameObject> AddBox(const Vector3& position, const Color& color, const char* shader = "Unlit/Color",
                                  const Vector3& size = Vector3::one()) {
        Ref<GameObject> object = GameObject::Create("Box");
        object->transform().SetPosition(position);
        object->transform().SetLocalScale(size);
        // The cube mesh is shared, while each box gets a material of its own, so recolouring one
        // box leaves the others alone.
        object->AddComponent<MeshFilter>(PrimitiveMesh::Get(PrimitiveType::Cube));
        auto material = std::make_shared<Material>(shader);
        material->SetColor(color);
        object->AddComponent<MeshRenderer>(material);
        return object;
    }

    // Each call advances the engine by one frame, so changes made since the last capture are in
    // the picture, and so is the passing of time.
    std::shared_ptr<Texture2D> Capture() {
        engine.Step();
        return ScreenCapture::CaptureScreenshotAsTexture();
    }

    Engine engine;
};

// Pixels near a colour, within a tolerance per channel (Mesa updates may shift them a little).
inline int CountNear(const Texture2D& image, Color32 target, int tolerance = 24) {
    int count = 0;
    for (const Color32& c : image.GetPixels32()) {
        // All three channels must be in range; alpha is not compared. With the default tolerance,
        // a target of 128 accepts 104 to 152.
        if (std::abs(c.r - target.r) <= tolerance && std::abs(c.g - target.g) <= tolerance &&
            std::abs(c.b - target.b) <= tolerance) {
            ++count;
        }
    }
    return count;
}

// For the 160 x 120 window this is pixel (80, 60), counted from the bottom left.
inline Color32 Center(const Texture2D& image) { return image.GetPixel32(image.width() / 2, image.height() / 2); }

}  // namespace engine::render::test
