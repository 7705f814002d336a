/*
 * Draws a frame through OpenGL: shadow map, sky, opaque items, projections and transparent items
 * for each camera, then screen filters and overlays. Draw orders the cameras, DrawCamera decides
 * whether the scene goes straight to its output or through temporary textures for the filters, and
 * DrawScene culls, sorts and issues the items. The passes share OpenGL state and a few members:
 * m_shadowMatrix and m_shadowed pass from the shadow pass to the surface shader, and
 * m_filterOutput tells Blit where the camera's picture ends up. Since state carries over, the
 * order of the passes matters.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/IImageEffect.h"
#include "engine/render/IOverlayRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"

namespace engine::render {
namespace {

// The uniform arrays are sent at this full length, with zeros in the unused places.
constexpr int kMaxPointLights = 4;
constexpr int kShadowMapSize = 2048;

void SetColor3(const GlApi& gl, GLint location, const Color& c) { gl.Uniform3f(location, c.r, c.g, c.b); }
void SetColor4(const GlApi& gl, GLint location, const Color& c) { gl.Uniform4f(location, c.r, c.g, c.b, c.a); }
// GL_FALSE means no transposing, so the matrix has to be stored column by column already.
void SetMatrix(const GlApi& gl, GLint location, const Matrix4x4& m) { gl.UniformMatrix4fv(location, 1, GL_FALSE, m.m); }

// Picks the branch of the post shader. Mode 0 stands for no material or one without a filter
// shader, and is also what the closing copy in DrawCamera uses.
int PostMode(const Material* material) {
    if (material == nullptr || !material->shader()) {
        return 0;
    }
    switch (material->shader()->program()) {
        case ShaderProgram::ColorFilter: return 1;
        case ShaderProgram::Crosshatch: return 2;
        case ShaderProgram::UnderwaterTint: return 3;
        default: return 0;
    }
}

// The brightest directional light.
const Light* FindSun(const std::vector<Light*>& lights) {
    const Light* sun = nullptr;
    for (const Light* light : lights) {
        // The strict comparison keeps the first of equally bright lights. Without a directional
        // light the result is null, which the callers have to handle.
        if (light->type == LightType::Directional && (sun == nullptr || light->intensity > sun->intensity)) {
            sun = light;
        }
    }
    return sun;
}

Vector3 ItemCenter(const RenderItem& item) { return item.localToWorld.MultiplyPoint3x4(item.mesh->bounds().center); }

}  // namespace

GlRenderer::GlRenderer() {
    // Comes first, because everything below calls through these pointers; a context must be
    // current.
    const std::vector<std::string> missing = m_gl.Load();
    if (!missing.empty()) {
        throw std::runtime_error("OpenGL 3.3 functions are missing, " + missing.front() + " among them");
    }
    m_resources = std::make_unique<GlResources>(m_gl);
    m_surface = std::make_unique<GlProgram>(m_gl, "Surface", glsl::kSurfaceVertex, glsl::kSurfaceFragment);
    m_sky = std::make_unique<GlProgram>(m_gl, "Sky", glsl::kFullScreenVertex, glsl::kSkyFragment);
    m_post = std::make_unique<GlProgram>(m_gl, "PostEffect", glsl::kFullScreenVertex, glsl::kPostFragment);
    m_depth = std::make_unique<GlProgram>(m_gl, "ShadowDepth", glsl::kDepthVertex, glsl::kDepthFragment);
    m_projector = std::make_unique<GlProgram>(m_gl, "Projector", glsl::kProjectorVertex, glsl::kProjectorFragment);
    // The full-screen passes read no vertex attributes, but the core profile still needs a vertex
    // array bound to draw.
    m_gl.GenVertexArrays(1, &m_emptyVao);
    m_overlayMesh = std::make_shared<Mesh>();
}

GlRenderer::~GlRenderer() {
    if (m_lastFrameFence != nullptr) {
        m_gl.DeleteSync(m_lastFrameFence);
    }
    m_temporaries.clear();
    // The framebuffer and its texture are made together on first use, so one test covers both.
    if (m_shadowFramebuffer != 0) {
        m_gl.DeleteFramebuffers(1, &m_shadowFramebuffer);
        m_gl.DeleteTextures(1, &m_shadowMap);
    }
    m_gl.DeleteVertexArrays(1, &m_emptyVao);
}

void GlRenderer::Bind(const Viewport& view) const {
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    m_gl.Viewport(view.x, view.y, view.width, view.height);
    // The scissor matches the viewport because glClear ignores the viewport. Without it, a camera
    // that covers part of the screen would clear the whole of it.
    m_gl.Scissor(view.x, view.y, view.width, view.height);
    m_gl.Enable(GL_SCISSOR_TEST);
}

// A camera with a target texture draws there and ignores the framebuffer passed in. The size may
// come out as zero, and callers skip the camera then.
GlRenderer::Viewport GlRenderer::OutputOf(const Camera& camera, GLuint framebuffer, int width, int height) {
    Viewport output;
    if (camera.targetTexture) {
        output.framebuffer = m_resources->GetTarget(camera.targetTexture).framebuffer;
        const Rect r = camera.pixelRect();
        output.x = static_cast<int>(r.x);
        output.y = static_cast<int>(r.y);
        output.width = static_cast<int>(r.width);
        output.height = static_cast<int>(r.height);
        return output;
    }
    output.framebuffer = framebuffer;
    const Rect& n = camera.rect;
    output.x = static_cast<int>(Mathf::Clamp01(n.xMin()) * static_cast<float>(width));
    output.y = static_cast<int>(Mathf::Clamp01(n.yMin()) * static_cast<float>(height));
    // Width is the difference of two rounded edges, so neighbouring cameras meet without a gap. On
    // 101 pixels, halves split at 0.5 share the edge 50 and get widths 50 and 51.
    output.width = static_cast<int>(Mathf::Clamp01(n.xMax()) * static_cast<float>(width)) - output.x;
    output.height = static_cast<int>(Mathf::Clamp01(n.yMax()) * static_cast<float>(height)) - output.y;
    return output;
}

RenderStats GlRenderer::Draw(const Frame& frame, GLuint framebuffer, int width, int height) {
    RenderStats stats;
    // What no camera covers reads black, not last frame's leftovers.
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Clears obey the scissor and the write masks, and an earlier pass may have left either
    // restricted.
    m_gl.Disable(GL_SCISSOR_TEST);
    m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl.DepthMask(GL_TRUE);
    m_gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Renderer* renderer : *frame.renderers) {
        // DrawScene sets the flag again for whatever a camera sees, so after the loop it means
        // seen by at least one camera of this frame.
        renderer->m_visible = false;
    }
    // Cameras that draw into textures go first, so the screen's cameras and the UI see this frame's images.
    std::vector<Camera*> order = frame.cameras;
    // Stable, so cameras keep their given order within each group: screen A, texture B, screen C
    // becomes B, A, C.
    std::stable_partition(order.begin(), order.end(), [](const Camera* c) { return c->targetTexture != nullptr; });
    for (Camera* camera : order) {
        const Viewport output = OutputOf(*camera, framebuffer, width, height);
        if (output.width <= 0 || output.height <= 0) {
            continue;
        }
        ++stats.cameras;
        DrawCamera(*camera, frame, output, stats);
    }
    // After the cameras, so the overlays lie on top of their pictures.
    DrawOverlays(frame, framebuffer, width, height, stats);
    m_gl.Disable(GL_SCISSOR_TEST);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return stats;
}

// Draws a single camera without the frame's other work: it neither clears the framebuffer as a
// whole, nor resets visibility flags, nor draws overlays. Flags of renderers this camera sees are
// still set.
RenderStats GlRenderer::DrawOne(Camera& camera, const Frame& frame, GLuint framebuffer, int width, int height) {
    RenderStats stats;
    const Viewport output = OutputOf(camera, framebuffer, width, height);
    if (output.width > 0 && output.height > 0) {
        ++stats.cameras;
        DrawCamera(camera, frame, output, stats);
    }
    m_gl.Disable(GL_SCISSOR_TEST);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return stats;
}

void GlRenderer::DrawCamera(Camera& camera, const Frame& frame, const Viewport& output, RenderStats& stats) {
    std::vector<IImageEffect*> effects;
    // A detail level of zero switches the filters off and takes the direct path below.
    if (QualitySettings::effectDetail() > 0) {
        for (const Ref<IImageEffect>& effect : camera.GetComponents<IImageEffect>()) {
            const auto* behaviour = dynamic_cast<const Behaviour*>(effect.Get());
            // A filter that is not a Behaviour has no enabled state, so it counts as active.
            if (behaviour == nullptr || behaviour->isActiveAndEnabled()) {
                effects.push_back(effect.Get());
            }
        }
    }
    if (effects.empty()) {
        DrawScene(camera, frame, output, stats);
        return;
    }
    std::shared_ptr<RenderTexture> source = AcquireTemporary(output.width, output.height);
    // The temporary has just the size of the output, so the scene is drawn from its corner rather
    // than at the output's offset.
    DrawScene(camera, frame, {m_resources->GetTarget(source).framebuffer, 0, 0, output.width, output.height}, stats);
    for (IImageEffect* effect : effects) {
        std::shared_ptr<RenderTexture> destination = AcquireTemporary(output.width, output.height);
        // Set before each filter, since a filter that calls Blit without a destination writes
        // straight to the camera's output.
        m_filterOutput = output;
        try {
            effect->OnRenderImage(source, destination);
        } catch (const std::exception& error) {
            const auto* component = dynamic_cast<const Component*>(effect);
            Log::Error("OnRenderImage of " + (component ? component->Describe() : std::string("a screen filter")) +
                       " failed: " + error.what());
        }
        // Released before the next round acquires one, so a chain swaps between two textures: A to
        // B, B to A, and so on.
        ReleaseTemporary(source);
        source = std::move(destination);
    }
    // The last result sits in a temporary, so one plain copy brings it to the camera's real
    // output.
    m_filterOutput = output;
    Blit(source, nullptr, nullptr);
    ReleaseTemporary(source);
}

void GlRenderer::Clear(const Camera& camera) {
    // Clearing depth does nothing while depth writes are off. The area cleared is the scissor that
    // Bind has set.
    m_gl.DepthMask(GL_TRUE);
    m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl.ClearDepth(1.0);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // Colour needs no clearing here, because the sky covers the whole viewport.
            m_gl.Clear(GL_DEPTH_BUFFER_BIT);
            DrawSky(camera);
            break;
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            m_gl.ClearColor(c.r, c.g, c.b, c.a);
            m_gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            m_gl.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        // Colour and depth of earlier cameras stay, so this camera's items are still hidden behind
        // what those drew.
        case CameraClearFlags::Nothing:
            break;
    }
}

void GlRenderer::DrawSky(const Camera& camera) {
    const std::shared_ptr<Material>& sky = RenderSettings::skybox();
    // A material with another shader is not used as a sky; the colours then come from
    // RenderSettings, as they do for a property the material lacks.
    const bool usable = sky && sky->shader() && sky->shader()->program() == ShaderProgram::Sky;
    auto color = [&](const char* property, const Color& fallback) {
        return usable && sky->HasProperty(property) ? sky->GetColor(property) : fallback;
    };
    // With the test disabled OpenGL writes no depth either, so the cleared depth stays and the
    // scene draws over the sky.
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Disable(GL_BLEND);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.UseProgram(m_sky->id());
    // The inverse takes clip-space positions back to the world.
    SetMatrix(m_gl, m_sky->Location("u_invViewProj"), camera.viewProjectionMatrix().inverse());
    SetColor3(m_gl, m_sky->Location("u_top"), color("_TopColor", RenderSettings::skyTopColor()));
    SetColor3(m_gl, m_sky->Location("u_horizon"), color("_HorizonColor", RenderSettings::skyHorizonColor()));
    SetColor3(m_gl, m_sky->Location("u_ground"), color("_BottomColor", RenderSettings::skyGroundColor()));
    SetColor3(m_gl, m_sky->Location("u_tint"), color("_Tint", Color::white()));
    m_gl.Uniform1f(m_sky->Location("u_rotation"), usable ? sky->GetFloat("_Rotation") : 0.0f);
    m_gl.Uniform1f(m_sky->Location("u_exposure"), usable && sky->HasProperty("_Exposure") ? sky->GetFloat("_Exposure") : 1.0f);
    const GLuint panorama = usable ? m_resources->GetTexture(sky->mainTexture()) : 0;
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.BindTexture(GL_TEXTURE_2D, panorama);
    m_gl.Uniform1i(m_sky->Location("u_mainTex"), 0);
    // Texture 0 means there is no panorama, and the flag tells the shader so.
    m_gl.Uniform1i(m_sky->Location("u_hasTexture"), panorama != 0 ? 1 : 0);
    m_gl.BindVertexArray(m_emptyVao);
    m_gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

// Makes the surface program current and sets what stays the same for a whole camera. Uniform
// values stay with the program, so DrawItem adds just the per-item ones. DrawScene calls this
// after the shadow pass, and DrawProjections calls it again after using its own program.
void GlRenderer::SetCameraUniforms(const Camera& camera, const Frame& frame, const Light* sun, bool shadowed) {
    const GlProgram& p = *m_surface;
    m_gl.UseProgram(p.id());
    SetMatrix(m_gl, p.Location("u_viewProj"), camera.viewProjectionMatrix());
    const Vector3 eye = camera.transform().position();
    m_gl.Uniform3f(p.Location("u_cameraPos"), eye.x, eye.y, eye.z);
    SetColor3(m_gl, p.Location("u_ambient"), RenderSettings::ambientLight());

    std::vector<const Light*> points;
    for (const Light* light : *frame.lights) {
        // Anything that is not directional is treated as a point light. A directional light other
        // than the sun is not sent at all.
        if (light->type != LightType::Directional) {
            points.push_back(light);
        }
    }
    const Vector3 direction = sun ? sun->transform().forward() : Vector3::down();
    m_gl.Uniform3f(p.Location("u_lightDir"), direction.x, direction.y, direction.z);
    // Without a sun the colour is black, so the placeholder direction adds no light.
    SetColor3(m_gl, p.Location("u_lightColor"), sun ? sun->color * sun->intensity : Color::black());
    // The point lights nearest the camera.
    std::sort(points.begin(), points.end(), [&eye](const Light* a, const Light* b) {
        // Squared distances sort the same way and save the square roots.
        return (a->transform().position() - eye).sqrMagnitude() < (b->transform().position() - eye).sqrMagnitude();
    });
    const int count = std::min(static_cast<int>(points.size()), kMaxPointLights);
    float positions[kMaxPointLights * 4] = {};
    float colors[kMaxPointLights * 3] = {};
    for (int i = 0; i < count; ++i) {
        const Light& light = *points[static_cast<size_t>(i)];
        const Vector3 position = light.transform().position();
        const Color c = light.color * light.intensity;
        // The range travels in the fourth component and is kept above zero.
        const float values[4] = {position.x, position.y, position.z, std::max(light.range, 1e-3f)};
        std::copy(values, values + 4, positions + i * 4);
        colors[i * 3] = c.r;
        colors[i * 3 + 1] = c.g;
        colors[i * 3 + 2] = c.b;
    }
    m_gl.Uniform1i(p.Location("u_pointCount"), count);
    m_gl.Uniform4fv(p.Location("u_pointPos"), kMaxPointLights, positions);
    m_gl.Uniform3fv(p.Location("u_pointColor"), kMaxPointLights, colors);

    // Both the camera and the scene settings have to allow fog; mode 0 turns it off.
    const bool fogged = camera.fog && RenderSettings::fog();
    m_gl.Uniform1i(p.Location("u_fogMode"), fogged ? static_cast<int>(RenderSettings::fogMode()) : 0);
    SetColor3(m_gl, p.Location("u_fogColor"), RenderSettings::fogColor());
    m_gl.Uniform3f(p.Location("u_fogParams"), RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                   RenderSettings::fogDensity());
    m_gl.Uniform1i(p.Location("u_mainTex"), 0);
    // Remembered for DrawItem, which combines it with the item's own setting.
    m_shadowed = shadowed;
    m_gl.Uniform1i(p.Location("u_shadowMap"), 1);
    m_gl.ActiveTexture(GL_TEXTURE1);
    m_gl.BindTexture(GL_TEXTURE_2D, shadowed ? m_shadowMap : 0);
    // Back to unit 0, so that later texture binds do not replace the shadow map on unit 1.
    m_gl.ActiveTexture(GL_TEXTURE0);
    SetMatrix(m_gl, p.Location("u_shadowMatrix"), m_shadowMatrix);
    m_gl.Uniform1f(p.Location("u_shadowTexel"), 1.0f / static_cast<float>(kShadowMapSize));
}

// Draws the scene's depth as the sun sees it and returns whether there is a map to use. It leaves
// its own framebuffer and viewport set and the scissor off, so the caller has to bind its view
// afterwards.
bool GlRenderer::DrawShadowMap(const Camera& camera, const Frame& frame, const Light* sun) {
    if (sun == nullptr || sun->shadows == LightShadows::None || !QualitySettings::shadows()) {
        return false;
    }
    const float distance = std::min(QualitySettings::current().shadowDistance, camera.farClipPlane);
    if (distance <= 0.0f) {
        return false;
    }
    // Made on first use, so a scene without shadows never allocates the map.
    if (m_shadowFramebuffer == 0) {
        m_gl.GenTextures(1, &m_shadowMap);
        m_gl.BindTexture(GL_TEXTURE_2D, m_shadowMap);
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                        GL_FLOAT, nullptr);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_gl.GenFramebuffers(1, &m_shadowFramebuffer);
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
        m_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
        // There is no colour attachment, and OpenGL 3.3 counts the framebuffer as incomplete
        // unless both colour buffers are set to none.
        m_gl.DrawBuffer(GL_NONE);
        m_gl.ReadBuffer(GL_NONE);
    }
    // An orthographic view from the sun over a sphere that holds the nearest `distance` of the view.
    const Transform& eye = camera.transform();
    const float radius = distance * 0.5f;
    // For a distance of 50 the radius is 25 and the centre lies 25 ahead, so the sphere runs from
    // the eye to 50 in front of it.
    const Vector3 center = eye.position() + eye.forward() * radius;
    const Vector3 direction = sun->transform().forward();
    // A look rotation needs an up vector that is not parallel to its direction, so a nearly
    // vertical sun uses forward instead.
    const Vector3 up = Mathf::Abs(direction.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // Stepping back three radii, with a far plane at six, also catches casters between the sun and
    // the sphere. For radius 25 the view starts 75 before the centre and ends 75 behind it.
    const Vector3 from = center - direction * (radius * 3.0f);
    // The engine looks along +z and OpenGL's view space along -z, hence the mirrored z axis.
    const Matrix4x4 view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
                           Matrix4x4::TRS(from, Quaternion::LookRotation(direction, up), Vector3::one()).inverse();
    const Matrix4x4 lightViewProj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f) * view;
    // Maps clip coordinates from -1..1 to the 0..1 of texture coordinates and depth: -1 * 0.5 +
    // 0.5 = 0.
    const Matrix4x4 toTexture = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    m_shadowMatrix = toTexture * lightViewProj;

    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_shadowFramebuffer);
    m_gl.Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    // The scissor of an earlier camera would otherwise limit both the clear and the drawing.
    m_gl.Disable(GL_SCISSOR_TEST);
    m_gl.DepthMask(GL_TRUE);
    m_gl.ClearDepth(1.0);
    m_gl.Clear(GL_DEPTH_BUFFER_BIT);
    m_gl.Enable(GL_DEPTH_TEST);
    m_gl.DepthFunc(GL_LEQUAL);
    m_gl.Disable(GL_BLEND);
    // Both sides of a surface write depth, so thin or open meshes cast shadows whichever way they
    // face.
    m_gl.Disable(GL_CULL_FACE);
    m_gl.UseProgram(m_depth->id());
    SetMatrix(m_gl, m_depth->Location("u_viewProj"), lightViewProj);
    const GLint model = m_depth->Location("u_model");
    // Casters are tested against the sun's box and not the camera's view, as an object outside the
    // picture can throw its shadow into it.
    const auto planes = GeometryUtility::CalculateFrustumPlanes(lightViewProj);
    std::vector<RenderItem> items;
    for (Renderer* renderer : *frame.renderers) {
        if (renderer->shadowCastingMode == ShadowCastingMode::Off ||
            (camera.cullingMask & (1 << renderer->gameObject().layer())) == 0 ||
            !GeometryUtility::TestPlanesAABB(planes, renderer->bounds())) {
            continue;
        }
        items.clear();
        renderer->CollectRenderItems(camera, items);
        for (const RenderItem& item : items) {
            // Transparent items cast no shadow.
            if (item.material->isTransparent()) {
                continue;
            }
            const GlResources::GpuMesh& mesh = m_resources->GetMesh(item.mesh);
            SetMatrix(m_gl, model, item.localToWorld);
            m_gl.BindVertexArray(mesh.vao);
            m_gl.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
    return true;
}

void GlRenderer::DrawScene(Camera& camera, const Frame& frame, const Viewport& view, RenderStats& stats) {
    const Light* sun = FindSun(*frame.lights);
    // Has to come before Bind, because it changes the framebuffer, viewport and scissor.
    const bool shadowed = DrawShadowMap(camera, frame, sun);
    Bind(view);
    Clear(camera);

    const auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
    const Vector3 eye = camera.transform().position();
    const float drawDistance = QualitySettings::drawDistance();
    std::vector<RenderItem> collected;
    std::vector<SortedItem> opaque;
    std::vector<SortedItem> transparent;
    for (Renderer* renderer : *frame.renderers) {
        // A renderer on a layer the camera does not draw is passed over without counting as
        // culled.
        if ((camera.cullingMask & (1 << renderer->gameObject().layer())) == 0) {
            continue;
        }
        const Bounds bounds = renderer->bounds();
        // The draw distance is squared to match SqrDistance, which avoids a square root per
        // renderer.
        if (!GeometryUtility::TestPlanesAABB(planes, bounds) || bounds.SqrDistance(eye) > drawDistance * drawDistance) {
            ++stats.culledRenderers;
            continue;
        }
        ++stats.visibleRenderers;
        // Set after culling, so a renderer that merely casts a shadow into the picture does not
        // count as visible.
        renderer->m_visible = true;
        collected.clear();
        renderer->CollectRenderItems(camera, collected);
        for (RenderItem& item : collected) {
            // Queue and distance are read before the item is moved into the sorted entry, since
            // afterwards its pointers may be empty.
            const int queue = item.material->renderQueue();
            const float distance = (ItemCenter(item) - eye).sqrMagnitude();
            SortedItem sorted{std::move(item), queue, distance, renderer->sortingOrder, renderer->receiveShadows,
                              renderer->gameObject().layer()};
            (sorted.item.material->isTransparent() ? transparent : opaque).push_back(std::move(sorted));
        }
    }
    // Opaque: by queue, then near to far (less overdraw); transparent: by queue, then far to near.
    std::stable_sort(opaque.begin(), opaque.end(), [](const SortedItem& a, const SortedItem& b) {
        // Queue wins over distance: an item of queue 2000 at distance 90 is drawn before one of
        // queue 2100 at distance 5.
        return a.queue != b.queue ? a.queue < b.queue : a.distance < b.distance;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const SortedItem& a, const SortedItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.distance != b.distance) {
            return a.distance > b.distance;
        }
        // The sorting order decides only between items of the same queue at exactly the same
        // distance; beyond that the stable sort keeps the order of collection.
        return a.sortingOrder < b.sortingOrder;
    });

    SetCameraUniforms(camera, frame, sun, shadowed);
    m_gl.Enable(GL_DEPTH_TEST);
    // Equal depth has to pass, because the projector pass draws the opaque surfaces a second time
    // at the same depth.
    m_gl.DepthFunc(GL_LEQUAL);
    // Front faces wind clockwise on screen in the game's space; the view's mirror keeps them so.
    m_gl.FrontFace(GL_CW);
    m_gl.CullFace(GL_BACK);
    m_gl.DepthMask(GL_TRUE);
    m_gl.Disable(GL_BLEND);
    for (const SortedItem& sorted : opaque) {
        DrawItem(sorted.item, sorted.receiveShadows, stats);
    }
    // Transparent items and projections still test against the opaque depth but write none, so
    // they do not hide what is drawn behind them later.
    m_gl.DepthMask(GL_FALSE);
    m_gl.Enable(GL_BLEND);
    // Placed between the two passes, so projections land on opaque surfaces and transparent items
    // blend over them.
    DrawProjections(camera, frame, opaque, stats);
    for (const SortedItem& sorted : transparent) {
        DrawItem(sorted.item, sorted.receiveShadows, stats);
    }
    m_gl.DepthMask(GL_TRUE);
    m_gl.Disable(GL_BLEND);
}

// Keeps the CPU from running far ahead of the GPU. It marks the end of this frame with a fence and
// waits for the previous one: the call in frame 5 waits until frame 4 is done. The first call
// finds no earlier fence and does not wait.
void GlRenderer::LimitFramesInFlight() {
    const GLsync previous = m_lastFrameFence;
    m_lastFrameFence = m_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (previous != nullptr) {
        // A second is far beyond any frame; past it the wait gives up rather than hang the loop.
        constexpr GLuint64 kTimeoutNs = 1'000'000'000;
        // The flush bit makes sure pending commands are submitted, since a fence still sitting in
        // the queue could never be reached.
        m_gl.ClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNs);
        m_gl.DeleteSync(previous);
    }
}

// Sets the per-item uniforms and draws. The surface program must be current with its camera
// uniforms set; whether the blend function has any effect depends on the caller having enabled
// blending.
void GlRenderer::DrawItem(const RenderItem& item, bool receiveShadows, RenderStats& stats) {
    const Material& material = *item.material;
    const GlResources::GpuMesh& mesh = m_resources->GetMesh(item.mesh);
    // An empty mesh is left out of the statistics too.
    if (mesh.indexCount == 0) {
        return;
    }
    const GlProgram& p = *m_surface;
    // An item without a shader is drawn as lit, and culled like a one-sided one below.
    const ShaderProgram program = material.shader() ? material.shader()->program() : ShaderProgram::Lit;
    const BlendMode blend = material.blendMode();
    if (blend == BlendMode::Additive) {
        // Adds the source, weighted by its alpha, and leaves the background at full strength.
        m_gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        m_gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (!material.shader() || !material.shader()->twoSided()) {
        m_gl.Enable(GL_CULL_FACE);
    } else {
        m_gl.Disable(GL_CULL_FACE);
    }
    SetMatrix(m_gl, p.Location("u_model"), item.localToWorld);
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
    // stretching x by 2 has to halve a normal's x.
    SetMatrix(m_gl, p.Location("u_normalMatrix"), item.localToWorld.inverse().transpose());
    SetColor4(m_gl, p.Location("u_color"), material.color());
    const Color emission = material.GetColor("_EmissionColor") + material.GetColor("_Emission");
    SetColor3(m_gl, p.Location("u_emission"), emission);
    // -1 marks a material that has no such property.
    m_gl.Uniform1f(p.Location("u_reveal"), material.HasProperty("_Progress") ? material.GetFloat("_Progress") : -1.0f);
    const Vector2 offset = material.mainTextureOffset();
    const Vector2 scale = material.mainTextureScale();
    m_gl.Uniform4f(p.Location("u_texST"), scale.x, scale.y, offset.x, offset.y);
    const GLuint texture = m_resources->GetTexture(material.mainTexture());
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.BindTexture(GL_TEXTURE_2D, texture);
    m_gl.Uniform1i(p.Location("u_hasTexture"), texture != 0 ? 1 : 0);
    m_gl.Uniform1i(p.Location("u_lit"), program == ShaderProgram::Lit ? 1 : 0);
    // Needs both a shadow map for this camera and a renderer that accepts shadows.
    m_gl.Uniform1i(p.Location("u_shadowed"), m_shadowed && receiveShadows ? 1 : 0);
    // Additive light has to fade to black in fog, as adding the fog colour would brighten the
    // picture instead.
    m_gl.Uniform1i(p.Location("u_fogToBlack"), blend == BlendMode::Additive ? 1 : 0);
    m_gl.BindVertexArray(mesh.vao);
    m_gl.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += mesh.indexCount / 3;
}

// Draws the opaque items again with the projector program, once for each projector that reaches
// them. It expects blending on and depth writes off, as DrawScene leaves them.
void GlRenderer::DrawProjections(const Camera& camera, const Frame& frame, const std::vector<SortedItem>& opaque,
                                 RenderStats& stats) {
    // Returns before switching programs, so the surface program is still current for the
    // transparent pass.
    if (frame.projectors == nullptr || frame.projectors->empty()) {
        return;
    }
    const GlProgram& p = *m_projector;
    m_gl.UseProgram(p.id());
    SetMatrix(m_gl, p.Location("u_viewProj"), camera.viewProjectionMatrix());
    m_gl.Uniform1i(p.Location("u_mainTex"), 0);
    m_gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.Disable(GL_CULL_FACE);
    for (const Projector* projector : *frame.projectors) {
        if (!projector->material) {
            continue;
        }
        const Matrix4x4 projection = projector->worldToProjectionMatrix();
        const auto planes = GeometryUtility::CalculateFrustumPlanes(projection);
        SetMatrix(m_gl, p.Location("u_projector"), projection);
        SetColor4(m_gl, p.Location("u_color"), projector->material->color());
        const GLuint texture = m_resources->GetTexture(projector->material->mainTexture());
        m_gl.ActiveTexture(GL_TEXTURE0);
        m_gl.BindTexture(GL_TEXTURE_2D, texture);
        m_gl.Uniform1i(p.Location("u_hasTexture"), texture != 0 ? 1 : 0);
        for (const SortedItem& sorted : opaque) {
            // A set bit leaves the layer out, the opposite of the camera's cullingMask.
            if ((projector->ignoreLayers & (1 << sorted.layer)) != 0) {
                continue;
            }
            const Bounds local = sorted.item.mesh->bounds();
            // Starts as a point at the centre and grows to take in the eight transformed corners,
            // which gives a world-aligned box around the rotated mesh.
            Bounds world(sorted.item.localToWorld.MultiplyPoint3x4(local.center), Vector3::zero());
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of the counter choose the signs: corner 5, binary 101, is +x, -y,
                // +z.
                const Vector3 offset((corner & 1) ? local.extents.x : -local.extents.x,
                                     (corner & 2) ? local.extents.y : -local.extents.y,
                                     (corner & 4) ? local.extents.z : -local.extents.z);
                world.Encapsulate(sorted.item.localToWorld.MultiplyPoint3x4(local.center + offset));
            }
            // Spares a draw call for an item the projector cannot reach.
            if (!GeometryUtility::TestPlanesAABB(planes, world)) {
                continue;
            }
            const GlResources::GpuMesh& mesh = m_resources->GetMesh(sorted.item.mesh);
            SetMatrix(m_gl, p.Location("u_model"), sorted.item.localToWorld);
            m_gl.BindVertexArray(mesh.vao);
            m_gl.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
    }
    // The transparent pass that follows uses the surface program.
    SetCameraUniforms(camera, frame, FindSun(*frame.lights), m_shadowed);
}

// Draws the 2D layers over the finished picture with the surface program. Overlays come in list
// order with depth testing off, so a later one covers an earlier one.
void GlRenderer::DrawOverlays(const Frame& frame, GLuint framebuffer, int width, int height, RenderStats& stats) {
    if (frame.overlays == nullptr || frame.overlays->empty()) {
        return;
    }
    const GlProgram& p = *m_surface;
    // Needed again, because the cameras may have left another framebuffer bound.
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    m_gl.Viewport(0, 0, width, height);
    m_gl.UseProgram(p.id());
    // One unit is one pixel with the origin at the bottom left: on a width of 800, x = 400 lands
    // in the middle.
    SetMatrix(m_gl, p.Location("u_viewProj"),
              Matrix4x4::Ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    // The last camera's fog mode would otherwise still be in the program.
    m_gl.Uniform1i(p.Location("u_fogMode"), 0);
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Disable(GL_CULL_FACE);
    // Clip rectangles are scissors; without a camera nothing has switched the test on.
    m_gl.Enable(GL_SCISSOR_TEST);
    m_gl.Enable(GL_BLEND);
    m_gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    auto overlayMaterial = std::make_shared<Material>("Sprites/Default");
    for (IOverlayRenderer* overlay : *frame.overlays) {
        m_drawList.Clear();
        try {
            overlay->RenderOverlay(m_drawList, width, height);
        } catch (const std::exception& error) {
            Log::Error(std::string("Render: an overlay failed: ") + error.what());
            // The failed overlay is dropped whole, including batches it had already added; the
            // others are still drawn.
            continue;
        }
        for (size_t i = 0; i < m_drawList.batches().size(); ++i) {
            const ScreenDrawList::Batch& batch = m_drawList.batches()[i];
            // Clips and batches are parallel lists, matched by index.
            const Rect& clip = m_drawList.clips()[i];
            if (clip.width > 0.0f && clip.height > 0.0f) {
                m_gl.Scissor(static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(clip.width),
                             static_cast<int>(clip.height));
            } else {
                // A clip without an area means no clipping, so the scissor opens to the full
                // screen. It also undoes the previous batch's scissor.
                m_gl.Scissor(0, 0, width, height);
            }
            m_overlayMesh->vertices = batch.mesh.vertices;
            m_overlayMesh->normals = batch.mesh.normals;
            m_overlayMesh->colors = batch.mesh.colors;
            m_overlayMesh->uv = batch.mesh.uv;
            m_overlayMesh->triangles = batch.mesh.triangles;
            // One mesh object carries the batches in turn, so it is marked as changed after its
            // arrays are replaced and before DrawItem asks for its buffers.
            m_overlayMesh->MarkChanged();
            overlayMaterial->SetMainTexture(batch.texture);
            DrawItem({m_overlayMesh, Matrix4x4::identity(), overlayMaterial}, false, stats);
        }
    }
    m_gl.Viewport(0, 0, width, height);
}

// Hands out a free texture of exactly this size, or adds one to the pool. A reused texture still
// holds its earlier picture, and the caller has to give it back with ReleaseTemporary.
std::shared_ptr<RenderTexture> GlRenderer::AcquireTemporary(int width, int height) {
    for (Temporary& t : m_temporaries) {
        if (!t.inUse && t.texture->width() == width && t.texture->height() == height) {
            t.inUse = true;
            return t.texture;
        }
    }
    m_temporaries.push_back({std::make_shared<RenderTexture>(width, height, 24), true});
    return m_temporaries.back().texture;
}

void GlRenderer::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    for (Temporary& t : m_temporaries) {
        if (t.texture == texture) {
            // The texture stays in the pool for the next request of its size; one that is not from
            // the pool is ignored.
            t.inUse = false;
        }
    }
}

// Draws the source over the whole destination through the post shader. Without a destination it
// goes to m_filterOutput, which has to be set beforehand. Source and destination must differ,
// because OpenGL leaves reading from a texture being drawn into undefined.
void GlRenderer::Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
                      const Material* material) {
    Viewport view = m_filterOutput;
    if (destination) {
        view = {m_resources->GetTarget(destination).framebuffer, 0, 0, destination->width(), destination->height()};
    }
    Bind(view);
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Disable(GL_BLEND);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.UseProgram(m_post->id());
    const GlProgram& p = *m_post;
    const int mode = PostMode(material);
    m_gl.Uniform1i(p.Location("u_mode"), mode);
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.BindTexture(GL_TEXTURE_2D, source ? m_resources->GetTarget(source).color : 0);
    m_gl.Uniform1i(p.Location("u_source"), 0);
    // A mode other than 0 also proves that the material is not null.
    if (mode != 0) {
        SetColor4(m_gl, p.Location("u_color"), material->color());
        m_gl.Uniform1f(p.Location("u_time"), material->GetFloat("_TimeX"));
        m_gl.Uniform1f(p.Location("u_distortion"), material->GetFloat("_Distortion"));
        m_gl.Uniform1f(p.Location("u_width"), material->HasProperty("_Width") ? material->GetFloat("_Width") : 1.0f);
        const auto w = static_cast<float>(view.width), h = static_cast<float>(view.height);
        // Without a value from the material this is the view's size and its inverse: 800 by 600
        // gives 800, 600, 0.00125 and about 0.00167.
        const Vector4 resolution = material->HasProperty("_ScreenResolution") ? material->GetVector("_ScreenResolution")
                                                                               : Vector4(w, h, 1.0f / w, 1.0f / h);
        m_gl.Uniform4f(p.Location("u_resolution"), resolution.x, resolution.y, resolution.z, resolution.w);
    }
    m_gl.BindVertexArray(m_emptyVao);
    m_gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

// Copies a framebuffer's pixels into a new texture and waits for the GPU to finish drawing them.
// Rows arrive bottom first.
std::shared_ptr<Texture2D> GlRenderer::ReadFramebuffer(GLuint framebuffer, int width, int height, bool opaque) {
    auto image = std::make_shared<Texture2D>(width, height);
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (framebuffer == 0) {
        // The window has several colour buffers, and the picture just drawn is in the back one
        // until the swap.
        m_gl.ReadBuffer(GL_BACK);
    }
    // Rows follow each other without padding, as the pixel vector expects.
    m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (opaque) {
        for (Color32& c : pixels) {
            // Blending also changes the alpha channel, so an image of the screen would otherwise
            // come out partly see-through.
            c.a = 255;
        }
    }
    image->SetPixels32(pixels);
    image->Apply();
    return image;
}

std::shared_ptr<Texture2D> GlRenderer::DrawToImage(const Frame& frame, int width, int height, RenderStats& stats) {
    GlTarget target = m_resources->MakeTarget(width, height, true);
    // Replaces the caller's statistics rather than adding to them.
    stats = Draw(frame, target.framebuffer, width, height);
    std::shared_ptr<Texture2D> image = ReadFramebuffer(target.framebuffer, width, height, true);
    // Freed after the read, since the pixels live in this target until then.
    m_resources->FreeTarget(target);
    return image;
}

std::shared_ptr<Texture2D> GlRenderer::ReadTarget(const RenderTexture& texture) {
    const GlTarget* target = m_resources->FindTarget(texture);
    if (target == nullptr) {
        // A texture that has no target on the GPU yields a transparent image of its size, so the
        // caller always gets an image.
        return std::make_shared<Texture2D>(texture.width(), texture.height(), Color32(0, 0, 0, 0));
    }
    // Alpha is kept here, unlike for an image of the screen.
    return ReadFramebuffer(target->framebuffer, target->width, target->height, false);
}

}  // namespace engine::render
