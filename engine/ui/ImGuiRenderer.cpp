/*
 * Draws the backend's finished draw data through ImGui's OpenGL 3 renderer, keeping GL copies of
 * the engine textures it shows. Render swaps the engine ids in the draw commands for GL names,
 * draws, then puts the ids back. The GL functions are looked up through SDL, so a GL context must
 * be current at construction, and again for Render and destruction.
 */
#include "engine/ui/ImGuiRenderer.h"

#include <GL/glcorearb.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ImGuiBackend.h"
#include "engine/ui/Texture.h"

namespace engine::ui {
namespace {

ImTextureID ToTextureId(uintptr_t id) { return reinterpret_cast<ImTextureID>(id); }

// Undoes the backend's widening of a 32-bit engine id to pointer size.
uint32_t EngineId(ImTextureID id) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(id)); }

// Throwing on a missing function means a constructed State has no null entry points.
template <class F>
void Load(F& function, const char* name) {
    function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (function == nullptr) {
        throw std::runtime_error(std::string("GUI renderer: no ") + name);
    }
}

}  // namespace

struct ImGuiRenderer::State {
    // A name of 0 means no GL texture exists yet; version is that of the pixels last uploaded, and
    // used marks a texture shown since the last ReleaseUnused.
    struct GpuTexture {
        GLuint name = 0;
        uint64_t version = 0;
        bool used = false;
    };

    PFNGLGENTEXTURESPROC GenTextures = nullptr;
    PFNGLDELETETEXTURESPROC DeleteTextures = nullptr;
    PFNGLBINDTEXTUREPROC BindTexture = nullptr;
    PFNGLTEXIMAGE2DPROC TexImage2D = nullptr;
    PFNGLTEXPARAMETERIPROC TexParameteri = nullptr;
    PFNGLGETINTEGERVPROC GetIntegerv = nullptr;
    std::unordered_map<uint32_t, GpuTexture> textures;

    State() {
        Load(GenTextures, "glGenTextures");
        Load(DeleteTextures, "glDeleteTextures");
        Load(BindTexture, "glBindTexture");
        Load(TexImage2D, "glTexImage2D");
        Load(TexParameteri, "glTexParameteri");
        Load(GetIntegerv, "glGetIntegerv");
    }

    // Uploads only when the texture is new or its version has changed, so ten commands showing one
    // unchanged texture cost at most one upload. An upload leaves the texture bound, which Render
    // undoes.
    GLuint Upload(const Texture& texture) {
        GpuTexture& gpu = textures[texture.id()];
        gpu.used = true;
        if (gpu.name != 0 && gpu.version == texture.version()) {
            return gpu.name;
        }
        if (gpu.name == 0) {
            GenTextures(1, &gpu.name);
        }
        BindTexture(GL_TEXTURE_2D, gpu.name);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Engine textures keep their rows bottom up, as GL does, so the pixels go up as they are.
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture.pixels().data());
        gpu.version = texture.version();
        return gpu.name;
    }

    // GL textures of engine textures that this frame's GUI did not show go; they come back when needed.
    void ReleaseUnused() {
        // Survivors lose their mark here, so each must be uploaded or looked up again in the next
        // drawn frame to stay.
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.used) {
                it->second.used = false;
                ++it;
            } else {
                DeleteTextures(1, &it->second.name);
                it = textures.erase(it);
            }
        }
    }

    void ReleaseAll() {
        for (auto& [id, gpu] : textures) {
            DeleteTextures(1, &gpu.name);
        }
        textures.clear();
    }
};

ImGuiRenderer::ImGuiRenderer(ImGuiBackend& backend) : m_backend(backend), m_state(std::make_unique<State>()) {
    m_backend.MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    const ImTextureID fontId = io.Fonts->TexID;
    // The device objects are made outright, since nothing here calls ImGui_ImplOpenGL3_NewFrame,
    // which would otherwise make them. Doing so puts ImGui's own font texture id into the atlas,
    // which is why the engine's id is saved above and set again below.
    if (!ImGui_ImplOpenGL3_Init("#version 330 core") || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        throw std::runtime_error("GUI renderer: ImGui's OpenGL 3 renderer did not start");
    }
    // The font atlas is an engine texture like any other; ImGui's own GL copy of it would be a second.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts->SetTexID(fontId);
}

ImGuiRenderer::~ImGuiRenderer() {
    // ImGui's OpenGL renderer keeps its data in the current ImGui context, so the shutdown must
    // find this one.
    m_backend.MakeCurrent();
    ImGui_ImplOpenGL3_Shutdown();
    m_state->ReleaseAll();
}

void ImGuiRenderer::Render() {
    m_backend.MakeCurrent();
    ImDrawData* data = ImGui::GetDrawData();
    // With nothing to draw, the cached GL textures and their marks stay as they are.
    if (data == nullptr || data->CmdListsCount == 0) {
        return;
    }
    GLint boundTexture = 0;
    // Uploads change the binding, so the caller's is saved first and restored before ImGui draws;
    // ImGui then saves and restores the right one itself.
    m_state->GetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    std::vector<ImTextureID> engineIds;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (ImDrawCmd& command : data->CmdLists[i]->CmdBuffer) {
            engineIds.push_back(command.TextureId);
            const Texture* texture = m_backend.FindTexture(EngineId(command.TextureId));
            // An id the backend does not know becomes 0, which is no texture in GL.
            command.TextureId = ToTextureId(texture != nullptr ? m_state->Upload(*texture) : 0);
        }
    }
    m_state->BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    ImGui_ImplOpenGL3_RenderDrawData(data);
    // This walks the commands in the same order as the first loop, so each gets its own id back.
    // Otherwise a second Render of the same data would look up GL names as engine ids.
    size_t next = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (ImDrawCmd& command : data->CmdLists[i]->CmdBuffer) {
            command.TextureId = engineIds[next++];
        }
    }
    m_state->ReleaseUnused();
}

}  // namespace engine::ui
