/*
 * Defines the fixed set of built-in shaders and looks them up by name. A table is turned into
 * shared immutable objects on the first call to All(), and Find() searches that list. A shader
 * carries no program code itself, only the choice of program, blending, queue and culling for the
 * renderer to act on.
 */
#include "engine/render/Shader.h"

namespace engine::render {
namespace {

std::vector<std::shared_ptr<const Shader>> BuildShaders() {
    struct Entry {
        const char* name;
        ShaderProgram program;
        BlendMode blend;
        int queue;
        bool twoSided = false;
    };
    // Several names map to the same settings: "Standard" and "Diffuse" differ only in name. Rows
    // that blend use queue 3000 and opaque rows stay at 2000 or below; a new row should keep to
    // this, because the queue decides from 2500 up whether a material sorts as transparent. A row
    // that omits the last field is one-sided.
    const Entry entries[] = {
        {"Standard", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"Diffuse", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"VertexLit", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"Specular", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"Bumped Diffuse", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"Bumped Specular", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"Self-Illumin/Diffuse", ShaderProgram::Lit, BlendMode::Opaque, 2000},
        {"Transparent/Diffuse", ShaderProgram::Lit, BlendMode::AlphaBlend, 3000},
        {"Transparent/VertexLit", ShaderProgram::Lit, BlendMode::AlphaBlend, 3000},
        {"Unlit/Color", ShaderProgram::Unlit, BlendMode::Opaque, 2000},
        {"Unlit/Texture", ShaderProgram::Unlit, BlendMode::Opaque, 2000},
        {"Unlit/Transparent", ShaderProgram::Unlit, BlendMode::AlphaBlend, 3000},
        {"Sprites/Default", ShaderProgram::Unlit, BlendMode::AlphaBlend, 3000, true},
        {"GUI/Text Shader", ShaderProgram::Unlit, BlendMode::AlphaBlend, 3000, true},
        {"Particles/Alpha Blended", ShaderProgram::Unlit, BlendMode::AlphaBlend, 3000, true},
        {"Particles/Additive", ShaderProgram::Unlit, BlendMode::Additive, 3000, true},
        {"Skybox/Gradient", ShaderProgram::Sky, BlendMode::Opaque, 1000},
        {"Skybox/Procedural", ShaderProgram::Sky, BlendMode::Opaque, 1000},
        {"Skybox/Panoramic", ShaderProgram::Sky, BlendMode::Opaque, 1000},
        {"PostEffect/Copy", ShaderProgram::CopyImage, BlendMode::Opaque, 2000},
        {"PostEffect/ColorFilter", ShaderProgram::ColorFilter, BlendMode::Opaque, 2000},
        {"PostEffect/Drawing_Crosshatch", ShaderProgram::Crosshatch, BlendMode::Opaque, 2000},
        {"PostEffect/Underwater", ShaderProgram::UnderwaterTint, BlendMode::Opaque, 2000},
    };
    std::vector<std::shared_ptr<const Shader>> shaders;
    for (const Entry& e : entries) {
        shaders.push_back(std::make_shared<const Shader>(e.name, e.program, e.blend, e.queue, e.twoSided));
    }
    return shaders;
}

}  // namespace

// Constructing a shader directly does not add it to the built-in list, so Find() will not return
// it.
Shader::Shader(std::string name, ShaderProgram program, BlendMode blend, int renderQueue, bool twoSided)
    : m_name(std::move(name)), m_program(program), m_blend(blend), m_renderQueue(renderQueue), m_twoSided(twoSided) {}

const std::vector<std::shared_ptr<const Shader>>& Shader::All() {
    // Immutable once built, so sharing it across engine runs keeps no state between them.
    static const std::vector<std::shared_ptr<const Shader>> shaders = BuildShaders();
    return shaders;
}

// Compares names exactly, case included, in table order: "Diffuse" matches at the second entry,
// "diffuse" not at all. Repeated lookups return the same object, so pointers can be compared.
std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    for (const auto& shader : All()) {
        if (shader->name() == name) {
            return shader;
        }
    }
    return nullptr;
}

bool Shader::isPostEffect() const {
    switch (m_program) {
        case ShaderProgram::CopyImage:
        case ShaderProgram::ColorFilter:
        case ShaderProgram::Crosshatch:
        case ShaderProgram::UnderwaterTint:
            return true;
        // A new image-filter program has to be added to the cases above, or its shaders will be
        // reported as ordinary ones.
        default:
            return false;
    }
}

}  // namespace engine::render
