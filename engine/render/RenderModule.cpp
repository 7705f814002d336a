/*
 * Keeps lists of the enabled cameras, renderers, lights, projectors and overlays, and hands them
 * to GlRenderer to draw. In a frame, BeginFrame matches window and Screen, Render draws the sorted
 * cameras, and EndFrame serves screenshots before presenting. Drawing outside the frame goes
 * through EnsureContext, which opens a small hidden window when there is no context yet. The lists
 * hold plain pointers that the module does not own, so whatever is registered must be unregistered
 * before it is destroyed.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine::render {
namespace {

// Keeps the order of the remaining items and does nothing if the item is not listed.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

RenderModule::RenderModule() {
    if (!Engine::Instance().settings().headless) {
        OpenWindow(WindowSettings{});
    }
}

RenderModule::RenderModule(const WindowSettings& window) {
    if (!Engine::Instance().settings().headless) {
        OpenWindow(window);
    }
}

RenderModule::~RenderModule() {
    // GPU objects go while their context is still current.
    if (m_window) {
        m_window->MakeCurrent();
    }
    m_gl.reset();
    m_window.reset();
}

RenderModule& RenderModule::Instance() { return Engine::Instance().GetOrAddModule<RenderModule>(); }

// Creates neither engine nor module, so it suits calls made while the engine shuts down.
RenderModule* RenderModule::Find() { return Engine::Exists() ? Engine::Instance().GetModule<RenderModule>() : nullptr; }

// The window comes first because the GL renderer needs its context. A hidden window leaves Screen
// alone: RenderScene takes its image size from there, not from the 64 x 64 window.
void RenderModule::OpenWindow(const WindowSettings& settings) {
    m_window = std::make_unique<Window>(settings);
    m_gl = std::make_unique<GlRenderer>();
    if (!settings.hidden) {
        m_window->SyncScreen();
    }
}

bool RenderModule::EnsureContext() {
    if (m_gl) {
        return true;
    }
    // A failure is remembered, so later calls return at once instead of trying again and logging
    // the same error.
    if (m_contextFailed) {
        return false;
    }
    try {
        WindowSettings hidden;
        hidden.hidden = true;
        hidden.vsync = false;
        hidden.width = 64;
        hidden.height = 64;
        OpenWindow(hidden);
        return true;
    } catch (const std::exception& error) {
        // The window may have opened before the GL renderer failed, so both are dropped to leave
        // no half-built state.
        m_gl.reset();
        m_window.reset();
        m_contextFailed = true;
        Log::Error(std::string("Render: no off-screen GL context, nothing can be drawn: ") + error.what());
        return false;
    }
}

// A hidden window counts as none here, as it does in Render and EndFrame.
void RenderModule::BeginFrame() {
    if (!hasWindow()) {
        return;
    }
    // Screen's flag is how the game asks for full screen; the window follows it.
    if (Screen::fullScreen() != m_window->fullScreen()) {
        m_window->SetFullScreen(Screen::fullScreen());
    }
    m_window->SyncScreen();
}

std::vector<Camera*> RenderModule::SortedCameras() const {
    std::vector<Camera*> sorted = m_cameras;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) {
        // Lower depth draws first, so higher depth lands on top. Depths 1, 0, 0 with serials 1, 2,
        // 3 give the order 2, 3, 1.
        return a->depth != b->depth ? a->depth < b->depth : a->m_enableSerial < b->m_enableSerial;
    });
    return sorted;
}

void RenderModule::Render() {
    if (!hasWindow() || !m_gl) {
        return;
    }
    m_window->MakeCurrent();
    // The camera list is a sorted copy, but the others are pointers to the live lists.
    const GlRenderer::Frame frame{SortedCameras(), &m_renderers, &m_lights, &m_projectors, &m_overlays};
    m_stats = m_gl->Draw(frame, 0, m_window->drawableWidth(), m_window->drawableHeight());
}

void RenderModule::EndFrame() {
    // Must run before SwapBuffers, after which OpenGL leaves the back buffer's contents undefined.
    ProcessCaptures();
    if (hasWindow()) {
        if (m_keepLastFrame) {
            m_window->MakeCurrent();
            m_lastFrame = m_gl->ReadFramebuffer(0, m_window->drawableWidth(), m_window->drawableHeight(), true);
        }
        m_window->SwapBuffers();
        m_gl->LimitFramesInFlight();
    }
    // The GL renderer can exist without a shown window, once EnsureContext has made a hidden one.
    if (m_gl) {
        m_gl->Sweep();
    }
}

void RenderModule::SetKeepLastFrame(bool keep) {
    m_keepLastFrame = keep;
    if (!keep) {
        m_lastFrame.reset();
    }
}

void RenderModule::ProcessCaptures() {
    std::vector<Capture> captures;
    // Emptying the queue first means that a capture queued during this loop waits for the next
    // call and does not disturb the iteration.
    captures.swap(m_captures);
    for (const Capture& capture : captures) {
        std::shared_ptr<Texture2D> image;
        if (hasWindow() && capture.superSize == 1) {
            // The frame as shown, the GUI included.
            m_window->MakeCurrent();
            image = m_gl->ReadFramebuffer(0, m_window->drawableWidth(), m_window->drawableHeight(), true);
        } else {
            // Another scale cannot be read from the window, so the scene is drawn again at that
            // size. This is also the way taken without a shown window.
            image = RenderScene(capture.superSize);
        }
        // A capture that fails here is not tried again.
        if (image && image->WritePNG(capture.path)) {
            Log::Info("Render: screenshot written to " + capture.path);
        }
    }
}

void RenderModule::QueueCapture(std::string path, int superSize) { m_captures.push_back({std::move(path), superSize}); }

std::shared_ptr<Texture2D> RenderModule::RenderScene(int superSize) {
    if (!EnsureContext()) {
        return nullptr;
    }
    m_window->MakeCurrent();
    const GlRenderer::Frame frame{SortedCameras(), &m_renderers, &m_lights, &m_projectors, &m_overlays};
    RenderStats stats;
    // With a 1280 x 720 screen and superSize 2 the image is 2560 x 1440. Its statistics then
    // replace those of the last frame.
    auto image = m_gl->DrawToImage(frame, Screen::width() * superSize, Screen::height() * superSize, stats);
    m_stats = stats;
    return image;
}

std::shared_ptr<Texture2D> RenderModule::ReadPixels(const RenderTexture& texture) {
    if (!EnsureContext()) {
        return nullptr;
    }
    m_window->MakeCurrent();
    return m_gl->ReadTarget(texture);
}

// The camera need not be registered, and stats() is left unchanged. Without a shown window the
// size passed on is 0 x 0.
bool RenderModule::RenderCamera(Camera& camera) {
    if (!EnsureContext()) {
        return false;
    }
    m_window->MakeCurrent();
    const GlRenderer::Frame frame{{&camera}, &m_renderers, &m_lights, &m_projectors, &m_overlays};
    // Without a target texture the camera draws into the window, where the next frame replaces it.
    const int width = hasWindow() ? m_window->drawableWidth() : 0;
    const int height = hasWindow() ? m_window->drawableHeight() : 0;
    m_gl->DrawOne(camera, frame, 0, width, height);
    return true;
}

// Does not make a context or switch to it, since it is meant to run while a camera draws and the
// context is already current. Without GL it does nothing.
void RenderModule::Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
                        const Material* material) {
    if (m_gl) {
        m_gl->Blit(source, destination, material);
    }
}

// Adding an overlay twice has no further effect, and overlays stay in the order they were added.
void RenderModule::AddOverlay(IOverlayRenderer& overlay) {
    if (std::find(m_overlays.begin(), m_overlays.end(), &overlay) == m_overlays.end()) {
        m_overlays.push_back(&overlay);
    }
}

void RenderModule::RemoveOverlay(IOverlayRenderer& overlay) { Remove(m_overlays, &overlay); }

void RenderModule::Register(Camera& camera) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end()) {
        // Each registration takes a new serial, so a camera that is disabled and enabled again
        // moves behind the others of its depth in the order.
        camera.m_enableSerial = m_nextCameraSerial++;
        m_cameras.push_back(&camera);
    }
}

void RenderModule::Unregister(Camera& camera) { Remove(m_cameras, &camera); }

void RenderModule::Register(Renderer& renderer) {
    // The stored index alone proves nothing, as it is left stale after Unregister. The renderer
    // counts as listed only if that slot points back to it, which also spares a search.
    if (renderer.m_registryIndex < m_renderers.size() && m_renderers[renderer.m_registryIndex] == &renderer) {
        return;
    }
    renderer.m_registryIndex = m_renderers.size();
    m_renderers.push_back(&renderer);
}

void RenderModule::Unregister(Renderer& renderer) {
    const size_t index = renderer.m_registryIndex;
    if (index >= m_renderers.size() || m_renderers[index] != &renderer) {
        return;
    }
    // Swap with the last: O(1) for the thousands of renderers a city has; the frame sorts anyway.
    m_renderers[index] = m_renderers.back();
    // Removing B from [A, B, C, D] moves D to slot 1, giving [A, D, C], and D must learn its new
    // index or it could not be removed later. This comes before the pop because the slot may
    // itself be the last one.
    m_renderers[index]->m_registryIndex = index;
    m_renderers.pop_back();
}

void RenderModule::Register(Light& light) {
    if (std::find(m_lights.begin(), m_lights.end(), &light) == m_lights.end()) {
        m_lights.push_back(&light);
    }
}

void RenderModule::Unregister(Light& light) { Remove(m_lights, &light); }

void RenderModule::Register(Projector& projector) {
    if (std::find(m_projectors.begin(), m_projectors.end(), &projector) == m_projectors.end()) {
        m_projectors.push_back(&projector);
    }
}

void RenderModule::Unregister(Projector& projector) { Remove(m_projectors, &projector); }

}  // namespace engine::render
