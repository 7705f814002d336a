/*
 * Forwards capture requests to the render module, either queued or drawn at once, and writes the
 * resulting images as PNG files. Both scaled paths limit the factor first.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"

namespace engine::render {
namespace {
constexpr int kMaxSuperSize = 8;
// Keeps the factor within 1 to 8: 0 and negative values become 1, and 20 becomes 8.
int ClampSuperSize(int superSize) { return std::clamp(superSize, 1, kMaxSuperSize); }
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    RenderModule::Instance().QueueCapture(path, ClampSuperSize(superSize));
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture(int superSize) {
    return RenderModule::Instance().RenderScene(ClampSuperSize(superSize));
}

bool ScreenCapture::WriteScreenshot(const std::string& path, int superSize) {
    const std::shared_ptr<Texture2D> image = CaptureScreenshotAsTexture(superSize);
    // The null test comes first, so a failed capture returns false without touching the file.
    return image && image->WritePNG(path);
}

bool ScreenCapture::WriteLastFrame(const std::string& path) {
    const RenderModule* render = RenderModule::Find();
    // Both the module and its kept frame may be absent; either case falls through to drawing the
    // scene at factor 1.
    if (render != nullptr && render->lastFrame()) {
        return render->lastFrame()->WritePNG(path);
    }
    return WriteScreenshot(path);
}

std::shared_ptr<Texture2D> ScreenCapture::ReadPixels(const RenderTexture& texture) {
    return RenderModule::Instance().ReadPixels(texture);
}

}  // namespace engine::render
