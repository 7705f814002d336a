/*
 * Compiles a vertex and a fragment shader, links them into a program and caches its uniform
 * locations. A failure at any stage deletes what was made so far and throws with the driver's log,
 * so a constructed object holds a linked program. The context must be current from construction to
 * destruction.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::render {
namespace {

// The driver's log for a shader or a program, read through the pair of calls that fits the kind.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that a driver reporting no log still leaves room for the terminating
    // zero.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

}  // namespace

GlProgram::GlProgram(const GlApi& gl, const char* name, const std::string& vertexSource, const std::string& fragmentSource)
    : m_gl(gl), m_name(name) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the first shader has to be
        // deleted here.
        gl.DeleteShader(vertex);
        throw;
    }
    m_id = gl.CreateProgram();
    gl.AttachShader(m_id, vertex);
    gl.AttachShader(m_id, fragment);
    gl.LinkProgram(m_id);
    // Attached shaders are only marked for deletion; they go away with the program.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = 0;
    gl.GetProgramiv(m_id, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        const std::string log = InfoLog(m_id, gl.GetProgramiv, gl.GetProgramInfoLog);
        gl.DeleteProgram(m_id);
        throw std::runtime_error("shader program " + m_name + " does not link: " + log);
    }
}

GlProgram::~GlProgram() { m_gl.DeleteProgram(m_id); }

GLint GlProgram::Location(const char* uniform) const {
    const auto it = m_locations.find(uniform);
    if (it != m_locations.end()) {
        return it->second;
    }
    const GLint location = m_gl.GetUniformLocation(m_id, uniform);
    // A result of -1 is cached too, so a missing uniform costs one driver query.
    m_locations.emplace(uniform, location);
    return location;
}

GLuint GlProgram::Compile(GLenum stage, const std::string& source) const {
    const GLuint shader = m_gl.CreateShader(stage);
    const char* text = source.c_str();
    // A null length array tells OpenGL that the text ends at its zero byte.
    m_gl.ShaderSource(shader, 1, &text, nullptr);
    m_gl.CompileShader(shader);
    GLint compiled = 0;
    m_gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        const std::string log = InfoLog(shader, m_gl.GetShaderiv, m_gl.GetShaderInfoLog);
        m_gl.DeleteShader(shader);
        throw std::runtime_error("shader " + m_name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

}  // namespace engine::render
