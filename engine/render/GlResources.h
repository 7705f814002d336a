#pragma once

// Engine-internal: include only from .cpp files of the render module.

#include <memory>
#include <unordered_map>

#include "engine/core/Mesh.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine::render {

// A framebuffer with a colour texture and (optionally) a depth buffer.
struct GlTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

// GPU copies of meshes, textures and render textures, made on first use and made again when their
// source changes. Entries hold weak pointers, so a source that died (and an address used again by a
// new one) is never mistaken for a live one; dead entries are freed by Sweep.
class GlResources {
public:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;
        GLsizei indexCount = 0;
    };

    explicit GlResources(const GlApi& gl) : m_gl(gl) {}
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    const GpuMesh& GetMesh(const std::shared_ptr<const Mesh>& mesh);
    // A texture name to sample: a Texture2D's pixels or a RenderTexture's colour; 0 for none.
    GLuint GetTexture(const std::shared_ptr<const Texture>& texture);
    const GlTarget& GetTarget(const std::shared_ptr<const RenderTexture>& texture);
    // The target of a render texture that was drawn into, or null.
    const GlTarget* FindTarget(const RenderTexture& texture) const;
    // Frees what belongs to sources that are gone.
    void Sweep();

    // Free-standing targets (captures, filter chains).
    GlTarget MakeTarget(int width, int height, bool withDepth) const;
    void FreeTarget(GlTarget& target) const;

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        uint64_t version = 0;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> source;
        uint64_t version = 0;
        GLuint id = 0;
    };
    struct TargetEntry {
        std::weak_ptr<const RenderTexture> source;
        uint64_t version = 0;
        GlTarget target;
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu) const;
    void Upload(const Texture& texture, GLuint id) const;
    void Free(MeshEntry& entry) const;

    const GlApi& m_gl;
    std::unordered_map<const Mesh*, MeshEntry> m_meshes;
    std::unordered_map<const Texture*, TextureEntry> m_textures;
    std::unordered_map<const RenderTexture*, TargetEntry> m_targets;
};

}  // namespace engine::render
