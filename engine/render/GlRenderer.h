#pragma once

// Engine-internal: include only from .cpp files of the render module.

#include <memory>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenDrawList.h"

namespace engine::render {

class Camera;
class IOverlayRenderer;
class Light;
class Material;
class Projector;
class Texture2D;

// The forward renderer over OpenGL 3.3 core, for the context current when it is made.
class GlRenderer {
public:
    struct Frame {
        std::vector<Camera*> cameras;  // in drawing order
        const std::vector<Renderer*>* renderers = nullptr;
        const std::vector<Light*>* lights = nullptr;
        const std::vector<Projector*>* projectors = nullptr;
        const std::vector<IOverlayRenderer*>* overlays = nullptr;
    };

    // Loads the GL functions and builds the programs; throws std::runtime_error when it cannot.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws every camera, then the overlays, into a framebuffer (0: the window's) of this size.
    RenderStats Draw(const Frame& frame, GLuint framebuffer, int width, int height);
    // Draws one camera now, into its target texture or else into the framebuffer.
    RenderStats DrawOne(Camera& camera, const Frame& frame, GLuint framebuffer, int width, int height);
    // Draws the frame off-screen and reads it back, opaque.
    std::shared_ptr<Texture2D> DrawToImage(const Frame& frame, int width, int height, RenderStats& stats);
    // Reads a framebuffer back; with `opaque` every alpha reads 255 (as a picture of the screen should).
    std::shared_ptr<Texture2D> ReadFramebuffer(GLuint framebuffer, int width, int height, bool opaque);
    std::shared_ptr<Texture2D> ReadTarget(const RenderTexture& texture);
    void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
              const Material* material);
    // Frees GPU copies of what died.
    void Sweep() { m_resources->Sweep(); }
    // After a frame is handed to the window: waits until the GPU has finished the frame before,
    // so at most one frame is queued. A driver whose swap never blocks (a software renderer behind
    // an off-screen window) would otherwise queue frames, and their memory, without end.
    void LimitFramesInFlight();

private:
    struct Viewport {
        GLuint framebuffer = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct SortedItem {
        RenderItem item;
        int queue = 0;
        float distance = 0.0f;
        int sortingOrder = 0;
        bool receiveShadows = true;
        int layer = 0;
    };

    Viewport OutputOf(const Camera& camera, GLuint framebuffer, int width, int height);
    void DrawCamera(Camera& camera, const Frame& frame, const Viewport& output, RenderStats& stats);
    void DrawScene(Camera& camera, const Frame& frame, const Viewport& view, RenderStats& stats);
    void Clear(const Camera& camera);
    void DrawSky(const Camera& camera);
    void SetCameraUniforms(const Camera& camera, const Frame& frame, const Light* sun, bool shadowed);
    // Draws the sun's depth map of the shadow casters around the camera; false when shadows are off.
    bool DrawShadowMap(const Camera& camera, const Frame& frame, const Light* sun);
    void DrawItem(const RenderItem& item, bool receiveShadows, RenderStats& stats);
    void DrawProjections(const Camera& camera, const Frame& frame, const std::vector<SortedItem>& opaque, RenderStats& stats);
    void DrawOverlays(const Frame& frame, GLuint framebuffer, int width, int height, RenderStats& stats);
    void Bind(const Viewport& view) const;
    std::shared_ptr<RenderTexture> AcquireTemporary(int width, int height);
    void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

    GlApi m_gl;
    std::unique_ptr<GlResources> m_resources;
    std::unique_ptr<GlProgram> m_surface;
    std::unique_ptr<GlProgram> m_sky;
    std::unique_ptr<GlProgram> m_post;
    std::unique_ptr<GlProgram> m_depth;
    std::unique_ptr<GlProgram> m_projector;
    GLuint m_shadowMap = 0;
    GLuint m_shadowFramebuffer = 0;
    Matrix4x4 m_shadowMatrix = Matrix4x4::identity();
    bool m_shadowed = false;
    GLuint m_emptyVao = 0;
    GLsync m_lastFrameFence = nullptr;
    std::shared_ptr<Mesh> m_overlayMesh;
    ScreenDrawList m_drawList;
    // Where a Blit with no destination draws: the output of the camera whose filters run.
    Viewport m_filterOutput;
    struct Temporary {
        std::shared_ptr<RenderTexture> texture;
        bool inUse = false;
    };
    std::vector<Temporary> m_temporaries;
};

}  // namespace engine::render
