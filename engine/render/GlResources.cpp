/*
 * Keeps GPU copies of meshes and textures in maps keyed by the source's address, and refreshes a
 * copy when its source or version no longer matches. The Get methods look up an entry, fill it if
 * needed and hand back GL names; GetTexture passes render textures on to GetTarget, so drawing and
 * sampling share one image. Sweep and the destructor give the GL objects back. The owning GL
 * context must be current, and a refresh changes texture, buffer or framebuffer bindings, so fetch
 * resources before setting up a draw's own bindings.
 */
#include "engine/render/GlResources.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine::render {
namespace {

// Position, normal, colour, UV.
constexpr int kFloatsPerVertex = 12;

}  // namespace

// The entries hold bare GL names, so the context and the GlApi behind m_gl must still be alive
// here. Targets made directly with MakeTarget are in no map; their owner releases them through
// FreeTarget.
GlResources::~GlResources() {
    for (auto& [key, entry] : m_meshes) {
        Free(entry);
    }
    for (auto& [key, entry] : m_textures) {
        m_gl.DeleteTextures(1, &entry.id);
    }
    for (auto& [key, entry] : m_targets) {
        FreeTarget(entry.target);
    }
}

// GL ignores the name 0 when deleting, so a never-filled entry needs no check.
void GlResources::Free(MeshEntry& entry) const {
    m_gl.DeleteBuffers(1, &entry.gpu.vbo);
    m_gl.DeleteBuffers(1, &entry.gpu.ebo);
    m_gl.DeleteVertexArrays(1, &entry.gpu.vao);
    entry.gpu = GpuMesh{};
}

// The mesh must not be null. The returned reference survives the adding of other meshes, because
// unordered_map does not move its elements, but it ends when Sweep erases the entry.
const GlResources::GpuMesh& GlResources::GetMesh(const std::shared_ptr<const Mesh>& mesh) {
    MeshEntry& entry = m_meshes[mesh.get()];
    // A new entry's weak pointer locks to null and so counts as stale, as does an entry left by a
    // dead mesh at the same address.
    const bool stale = entry.source.lock() != mesh;
    if (stale || entry.version != mesh->version() || entry.gpu.vao == 0) {
        if (entry.gpu.vao == 0) {
            m_gl.GenVertexArrays(1, &entry.gpu.vao);
            m_gl.GenBuffers(1, &entry.gpu.vbo);
            m_gl.GenBuffers(1, &entry.gpu.ebo);
        }
        entry.source = mesh;
        entry.version = mesh->version();
        Upload(*mesh, entry.gpu);
    }
    return entry.gpu;
}

// Interleaves the mesh into 12 floats per vertex, so four vertices take 48 floats or 192 bytes.
// Missing attributes are filled in per vertex: two colours on a four-vertex mesh leave the last
// two vertices white.
void GlResources::Upload(const Mesh& mesh, GpuMesh& gpu) const {
    const size_t count = mesh.vertices.size();
    std::vector<float> data(count * kFloatsPerVertex);
    for (size_t i = 0; i < count; ++i) {
        float* v = data.data() + i * kFloatsPerVertex;
        const Vector3& p = mesh.vertices[i];
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::zero();
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2::zero();
        const float values[kFloatsPerVertex] = {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, uv.x, uv.y};
        std::copy(values, values + kFloatsPerVertex, v);
    }
    // Triangles that point past the vertices would make the GPU read beyond the buffer: drop them.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    // A trailing group of one or two indices is ignored: seven indices give at most two triangles.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        if (mesh.triangles[t] < count && mesh.triangles[t + 1] < count && mesh.triangles[t + 2] < count) {
            indices.insert(indices.end(), {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]});
        }
    }
    // The vertex array is bound first because it records the element buffer and attribute layout
    // set below, and unbound at the end so that a later element buffer bind can't alter it.
    m_gl.BindVertexArray(gpu.vao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                    GL_DYNAMIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // The order follows attribute locations 0 to 3 in the surface vertex shader. The running
    // offset comes to 0, 12, 24 and 40 bytes within a 48-byte stride. A change here must be
    // matched in kFloatsPerVertex, the values array and the shader.
    const GLint sizes[4] = {3, 3, 4, 2};
    size_t offset = 0;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        m_gl.EnableVertexAttribArray(attribute);
        m_gl.VertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[attribute]);
    }
    m_gl.BindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
}

GLuint GlResources::GetTexture(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) {
        return 0;
    }
    if (const auto target = std::dynamic_pointer_cast<const RenderTexture>(texture)) {
        return GetTarget(target).color;
    }
    TextureEntry& entry = m_textures[texture.get()];
    if (entry.source.lock() != texture || entry.version != texture->version() || entry.id == 0) {
        if (entry.id == 0) {
            m_gl.GenTextures(1, &entry.id);
        }
        entry.source = texture;
        entry.version = texture->version();
        Upload(*texture, entry.id);
    }
    return entry.id;
}

// Respecifies the whole image under the same name, so the size may differ from the last upload. A
// texture that is no Texture2D gets storage with undefined contents.
void GlResources::Upload(const Texture& texture, GLuint id) const {
    m_gl.BindTexture(GL_TEXTURE_2D, id);
    const auto* image = dynamic_cast<const Texture2D*>(&texture);
    // Rows come bottom first, which is how GL lays out a texture.
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    image ? image->GetPixels32().data() : nullptr);
    // Only trilinear textures get mip levels. The other modes need a minifying filter that does
    // without them, or GL would treat the texture as incomplete.
    const bool mipmaps = texture.filterMode == FilterMode::Trilinear;
    const GLint magnify = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint minify = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : magnify;
    const GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mipmaps) {
        m_gl.GenerateMipmap(GL_TEXTURE_2D);
    }
}

const GlTarget& GlResources::GetTarget(const std::shared_ptr<const RenderTexture>& texture) {
    TargetEntry& entry = m_targets[texture.get()];
    if (entry.source.lock() != texture || entry.version != texture->version() || entry.target.framebuffer == 0) {
        // Does nothing for a new entry, whose names are zero. For a changed texture it drops the
        // old image, so earlier drawing is lost.
        FreeTarget(entry.target);
        entry.source = texture;
        entry.version = texture->version();
        entry.target = MakeTarget(texture->width(), texture->height(), texture->depth() > 0);
    }
    return entry.target;
}

// Looks up without creating. A version mismatch counts as missing, because the stored target was
// made for an earlier state of the texture.
const GlTarget* GlResources::FindTarget(const RenderTexture& texture) const {
    const auto it = m_targets.find(&texture);
    if (it == m_targets.end() || it->second.source.expired() || it->second.version != texture.version()) {
        return nullptr;
    }
    return &it->second.target;
}

// Sizes below 1 become 1, since an empty attachment can't complete a framebuffer. An incomplete
// target is logged and still returned.
GlTarget GlResources::MakeTarget(int width, int height, bool withDepth) const {
    GlTarget target;
    target.width = std::max(width, 1);
    target.height = std::max(height, 1);
    m_gl.GenTextures(1, &target.color);
    m_gl.BindTexture(GL_TEXTURE_2D, target.color);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_gl.GenFramebuffers(1, &target.framebuffer);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    m_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (withDepth) {
        m_gl.GenRenderbuffers(1, &target.depth);
        m_gl.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
        m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
        m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    if (m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render: an off-screen target of " + std::to_string(width) + "x" + std::to_string(height) +
                   " is incomplete");
    }
    // Leaves framebuffer 0 bound whatever was bound before, so callers bind their own target
    // afterwards.
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return target;
}

void GlResources::FreeTarget(GlTarget& target) const {
    if (target.framebuffer != 0) {
        m_gl.DeleteFramebuffers(1, &target.framebuffer);
    }
    if (target.color != 0) {
        m_gl.DeleteTextures(1, &target.color);
    }
    if (target.depth != 0) {
        m_gl.DeleteRenderbuffers(1, &target.depth);
    }
    target = GlTarget{};
}

// GL names are deleted before the erase, which discards the record of them. The erase returns the
// next entry, so the loops step forward themselves only when nothing was removed.
void GlResources::Sweep() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.source.expired()) {
            m_gl.DeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        if (it->second.source.expired()) {
            FreeTarget(it->second.target);
            it = m_targets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render
