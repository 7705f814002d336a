#pragma once

#include <memory>
#include <string>

namespace engine::render {

class RenderTexture;
class Texture2D;

// Pictures of what the player sees. Every call works headless too: the scene is then drawn into an
// off-screen target (SDL's offscreen video driver or a hidden window) made on first use.
class ScreenCapture {
public:
    // Writes the frame as a PNG file at the end of the current frame, the GUI included. A superSize
    // above 1 draws the scene at that multiple of the screen's size (without the GUI) instead.
    static void CaptureScreenshot(const std::string& path, int superSize = 1);
    // Draws the scene as it stands now at the screen's size times superSize; null (and logged) when
    // no GL context can be made.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture(int superSize = 1);
    // CaptureScreenshotAsTexture written to a PNG file; false when either step fails.
    static bool WriteScreenshot(const std::string& path, int superSize = 1);
    // The last frame the window presented while RenderModule kept it, as the player saw it (the
    // GUI included); without one (headless), the scene drawn now. False when nothing was written.
    static bool WriteLastFrame(const std::string& path);
    // The current pixels of a render texture (what a camera last drew into it); null without GL.
    static std::shared_ptr<Texture2D> ReadPixels(const RenderTexture& texture);
};

}  // namespace engine::render
