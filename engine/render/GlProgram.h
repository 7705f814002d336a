#pragma once

// Engine-internal: include only from .cpp files of the render module.

#include <string>
#include <unordered_map>

#include "engine/render/GlApi.h"

namespace engine::render {

// A linked GLSL program. Throws std::runtime_error with the compiler's log when the sources fail.
class GlProgram {
public:
    GlProgram(const GlApi& gl, const char* name, const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return m_id; }
    // -1 when the program has no such uniform (the compiler may drop unused ones). Callers pass string
    // literals, so the text's address is a stable key for the cache.
    GLint Location(const char* uniform) const;

private:
    GLuint Compile(GLenum stage, const std::string& source) const;

    const GlApi& m_gl;
    std::string m_name;
    GLuint m_id = 0;
    mutable std::unordered_map<const char*, GLint> m_locations;
};

}  // namespace engine::render
