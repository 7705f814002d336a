/*
 * Fills the table of OpenGL function pointers by asking SDL for each entry point by name. Load
 * runs through the whole list even after a failure and gathers the names it could not find, so the
 * caller gets the full picture from one call and decides what to do; GlRenderer's constructor
 * throws when the list is not empty. An OpenGL context must be current before Load is called, and
 * the pointers must not be called before it has run.
 */
#include "engine/render/GlApi.h"

#include <SDL.h>

namespace engine::render {
namespace {

// The template takes the pointer's type from the member passed in, so one helper serves every
// signature. The name string and the member have to agree, as the compiler cannot check that the
// address found under a name has the member's signature.
template <class F>
void LoadFunction(F& function, const char* name, std::vector<std::string>& missing) {
    // SDL returns an untyped address, so it has to be cast to the function's real type, calling
    // convention included.
    function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (function == nullptr) {
        // The member stays null in this case, so calling it would crash; the recorded name is the
        // sign that it must not be used.
        missing.emplace_back(name);
    }
}

}  // namespace

std::vector<std::string> GlApi::Load() {
    std::vector<std::string> missing;
    // General state, clearing, reading back and fences.
    LoadFunction(GetError, "glGetError", missing);
    LoadFunction(GetString, "glGetString", missing);
    LoadFunction(GetIntegerv, "glGetIntegerv", missing);
    LoadFunction(Viewport, "glViewport", missing);
    LoadFunction(Scissor, "glScissor", missing);
    LoadFunction(ClearColor, "glClearColor", missing);
    LoadFunction(ClearDepth, "glClearDepth", missing);
    LoadFunction(Clear, "glClear", missing);
    LoadFunction(Enable, "glEnable", missing);
    LoadFunction(Disable, "glDisable", missing);
    LoadFunction(BlendFunc, "glBlendFunc", missing);
    LoadFunction(DepthMask, "glDepthMask", missing);
    LoadFunction(DepthFunc, "glDepthFunc", missing);
    LoadFunction(CullFace, "glCullFace", missing);
    LoadFunction(FrontFace, "glFrontFace", missing);
    LoadFunction(ColorMask, "glColorMask", missing);
    LoadFunction(ReadPixels, "glReadPixels", missing);
    LoadFunction(ReadBuffer, "glReadBuffer", missing);
    LoadFunction(DrawBuffer, "glDrawBuffer", missing);
    LoadFunction(PixelStorei, "glPixelStorei", missing);
    LoadFunction(Finish, "glFinish", missing);
    LoadFunction(FenceSync, "glFenceSync", missing);
    LoadFunction(ClientWaitSync, "glClientWaitSync", missing);
    LoadFunction(DeleteSync, "glDeleteSync", missing);
    // Vertex arrays and buffers, with the draw calls that read from them.
    LoadFunction(GenVertexArrays, "glGenVertexArrays", missing);
    LoadFunction(BindVertexArray, "glBindVertexArray", missing);
    LoadFunction(DeleteVertexArrays, "glDeleteVertexArrays", missing);
    LoadFunction(GenBuffers, "glGenBuffers", missing);
    LoadFunction(BindBuffer, "glBindBuffer", missing);
    LoadFunction(BufferData, "glBufferData", missing);
    LoadFunction(DeleteBuffers, "glDeleteBuffers", missing);
    LoadFunction(VertexAttribPointer, "glVertexAttribPointer", missing);
    LoadFunction(EnableVertexAttribArray, "glEnableVertexAttribArray", missing);
    LoadFunction(DrawElements, "glDrawElements", missing);
    LoadFunction(DrawArrays, "glDrawArrays", missing);
    // Shaders, programs and uniforms; GlProgram relies on these to build itself and to look up
    // uniform locations.
    LoadFunction(CreateShader, "glCreateShader", missing);
    LoadFunction(ShaderSource, "glShaderSource", missing);
    LoadFunction(CompileShader, "glCompileShader", missing);
    LoadFunction(GetShaderiv, "glGetShaderiv", missing);
    LoadFunction(GetShaderInfoLog, "glGetShaderInfoLog", missing);
    LoadFunction(DeleteShader, "glDeleteShader", missing);
    LoadFunction(CreateProgram, "glCreateProgram", missing);
    LoadFunction(AttachShader, "glAttachShader", missing);
    LoadFunction(LinkProgram, "glLinkProgram", missing);
    LoadFunction(GetProgramiv, "glGetProgramiv", missing);
    LoadFunction(GetProgramInfoLog, "glGetProgramInfoLog", missing);
    LoadFunction(DeleteProgram, "glDeleteProgram", missing);
    LoadFunction(UseProgram, "glUseProgram", missing);
    LoadFunction(GetUniformLocation, "glGetUniformLocation", missing);
    LoadFunction(Uniform1i, "glUniform1i", missing);
    LoadFunction(Uniform1f, "glUniform1f", missing);
    LoadFunction(Uniform2f, "glUniform2f", missing);
    LoadFunction(Uniform3f, "glUniform3f", missing);
    LoadFunction(Uniform4f, "glUniform4f", missing);
    LoadFunction(Uniform3fv, "glUniform3fv", missing);
    LoadFunction(Uniform4fv, "glUniform4fv", missing);
    LoadFunction(UniformMatrix4fv, "glUniformMatrix4fv", missing);
    // Textures. A new OpenGL function needs a line in this list as well as a member in GlApi,
    // since a member without a line stays null and is not reported.
    LoadFunction(GenTextures, "glGenTextures", missing);
    LoadFunction(BindTexture, "glBindTexture", missing);
    LoadFunction(TexImage2D, "glTexImage2D", missing);
    LoadFunction(TexParameteri, "glTexParameteri", missing);
    LoadFunction(DeleteTextures, "glDeleteTextures", missing);
    LoadFunction(ActiveTexture, "glActiveTexture", missing);
    LoadFunction(GenerateMipmap, "glGenerateMipmap", missing);
    // Framebuffers and renderbuffers, for drawing into something other than the window.
    LoadFunction(GenFramebuffers, "glGenFramebuffers", missing);
    LoadFunction(BindFramebuffer, "glBindFramebuffer", missing);
    LoadFunction(FramebufferTexture2D, "glFramebufferTexture2D", missing);
    LoadFunction(FramebufferRenderbuffer, "glFramebufferRenderbuffer", missing);
    LoadFunction(CheckFramebufferStatus, "glCheckFramebufferStatus", missing);
    LoadFunction(DeleteFramebuffers, "glDeleteFramebuffers", missing);
    LoadFunction(GenRenderbuffers, "glGenRenderbuffers", missing);
    LoadFunction(BindRenderbuffer, "glBindRenderbuffer", missing);
    LoadFunction(RenderbufferStorage, "glRenderbufferStorage", missing);
    LoadFunction(DeleteRenderbuffers, "glDeleteRenderbuffers", missing);
    LoadFunction(BlitFramebuffer, "glBlitFramebuffer", missing);
    // The names are in the order of the calls above, so the first one is the earliest that failed.
    return missing;
}

}  // namespace engine::render
