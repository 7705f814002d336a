#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/Window.h"

namespace engine::render {

class Camera;
class GlRenderer;
class IOverlayRenderer;
class Light;
class Material;
class Projector;
class Renderer;
class RenderTexture;
class Texture2D;

// What the last frame drew.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
};

// The renderer: it owns the window (unless the engine is headless) and, each frame, draws every
// enabled camera in order of depth: opaque items, then transparent ones from back to front, then the
// screen filters, then the overlays (the UI) on the screen; the immediate-mode GUI comes after it.
// Cameras, renderers and lights register themselves while enabled, so lookups work headless too.
class RenderModule final : public EngineModule {
public:
    // A window with default settings unless the engine is headless.
    RenderModule();
    explicit RenderModule(const WindowSettings& window);
    ~RenderModule() override;

    // The running engine's module, added on first use.
    static RenderModule& Instance();
    // The running engine's module, or null.
    static RenderModule* Find();

    std::string_view name() const override { return "Render"; }
    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

    Window* window() const { return m_window.get(); }
    bool hasWindow() const { return m_window && !m_window->settings().hidden; }
    // Makes a GL context if there is none (a hidden window when headless); false when none can be had.
    bool EnsureContext();

    // The overlay is drawn each frame until removed; remove it before it goes.
    void AddOverlay(IOverlayRenderer& overlay);
    void RemoveOverlay(IOverlayRenderer& overlay);

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Light& light);
    void Unregister(Light& light);
    void Register(Projector& projector);
    void Unregister(Projector& projector);
    // In the order they were enabled.
    const std::vector<Camera*>& cameras() const { return m_cameras; }
    const std::vector<Renderer*>& renderers() const { return m_renderers; }
    const std::vector<Light*>& lights() const { return m_lights; }
    const std::vector<Projector*>& projectors() const { return m_projectors; }
    // The cameras in drawing order: by depth, then by the order they were enabled.
    std::vector<Camera*> SortedCameras() const;

    const RenderStats& stats() const { return m_stats; }

    // Draws the scene now at the screen's size times superSize and reads it back; null without GL.
    std::shared_ptr<Texture2D> RenderScene(int superSize);
    std::shared_ptr<Texture2D> ReadPixels(const RenderTexture& texture);
    // Camera::Render: draws one camera now; false without GL.
    bool RenderCamera(Camera& camera);
    // Written at the end of this frame (see ScreenCapture::CaptureScreenshot).
    void QueueCapture(std::string path, int superSize);
    // While set, each frame shown in the window is read back just before it is presented, GUI and
    // all, so that the last one can be written after the frame loop has ended.
    void SetKeepLastFrame(bool keep);
    // The last frame presented while keeping was on; null when there is none.
    const std::shared_ptr<Texture2D>& lastFrame() const { return m_lastFrame; }
    // Graphics::Blit while a camera draws.
    void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
              const Material* material);

private:
    struct Capture {
        std::string path;
        int superSize = 1;
    };
    void OpenWindow(const WindowSettings& settings);
    void ProcessCaptures();

    std::unique_ptr<Window> m_window;
    std::unique_ptr<GlRenderer> m_gl;
    bool m_contextFailed = false;
    std::vector<Camera*> m_cameras;
    std::vector<Renderer*> m_renderers;
    std::vector<Light*> m_lights;
    std::vector<Projector*> m_projectors;
    std::vector<IOverlayRenderer*> m_overlays;
    std::vector<Capture> m_captures;
    bool m_keepLastFrame = false;
    std::shared_ptr<Texture2D> m_lastFrame;
    uint64_t m_nextCameraSerial = 1;
    RenderStats m_stats;
};

}  // namespace engine::render
