/*
 * Stores property values by name over an optional shader, which supplies the blend mode and the
 * default queue. Floats, vectors, colours and textures live in separate maps, so one name can hold
 * a value in several of them. Reading an unset property gives a default and adds nothing.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine::render {

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

Material::Material(std::shared_ptr<const Shader> shader) : m_shader(std::move(shader)) {
    if (m_shader) {
        name = m_shader->name();
    }
}

// A negative m_renderQueue means no override, so the shader decides; without a shader the queue is
// 2000.
int Material::renderQueue() const {
    if (m_renderQueue >= 0) {
        return m_renderQueue;
    }
    return m_shader ? m_shader->renderQueue() : 2000;
}

// Either test is enough: an opaque shader moved to queue 3000 counts as transparent, and so does a
// blending shader at 2000.
bool Material::isTransparent() const { return renderQueue() >= 2500 || blendMode() != BlendMode::Opaque; }

BlendMode Material::blendMode() const { return m_shader ? m_shader->blend() : BlendMode::Opaque; }

void Material::SetFloat(std::string_view property, float value) { m_floats.insert_or_assign(std::string(property), value); }

float Material::GetFloat(std::string_view property) const {
    const auto it = m_floats.find(property);
    return it == m_floats.end() ? 0.0f : it->second;
}

void Material::SetVector(std::string_view property, const Vector4& value) {
    m_vectors.insert_or_assign(std::string(property), value);
}

Vector4 Material::GetVector(std::string_view property) const {
    // If a name was set both ways, the vector wins here and the colour wins in GetColor.
    if (const auto it = m_vectors.find(property); it != m_vectors.end()) {
        return it->second;
    }
    // Colours and vectors are two views of the same kind of value, as shaders see them.
    if (const auto it = m_colors.find(property); it != m_colors.end()) {
        return static_cast<Vector4>(it->second);
    }
    return {};
}

void Material::SetColor(std::string_view property, const Color& value) {
    m_colors.insert_or_assign(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    if (const auto it = m_colors.find(property); it != m_colors.end()) {
        return it->second;
    }
    if (const auto it = m_vectors.find(property); it != m_vectors.end()) {
        return Color(it->second);
    }
    // White leaves a product unchanged, so an unset "_Color" does not tint; other unset colours
    // read as black.
    return property == "_Color" ? Color::white() : Color::black();
}

// Creates the slot on first use, so offset and scale can be set before the texture. From then on
// HasProperty is true even while the texture is null.
Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = m_textures.find(property);
    if (it == m_textures.end()) {
        it = m_textures.emplace(std::string(property), TextureSlot{}).first;
    }
    return it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Slot(property).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) { Slot(property).offset = offset; }

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const auto it = m_textures.find(property);
    return it == m_textures.end() ? Vector2::zero() : it->second.offset;
}

void Material::SetTextureScale(std::string_view property, const Vector2& scale) { Slot(property).scale = scale; }

Vector2 Material::GetTextureScale(std::string_view property) const {
    const auto it = m_textures.find(property);
    // Scale one with offset zero leaves UVs as they are.
    return it == m_textures.end() ? Vector2::one() : it->second.scale;
}

bool Material::HasProperty(std::string_view property) const {
    return m_floats.contains(property) || m_vectors.contains(property) || m_colors.contains(property) ||
           m_textures.contains(property);
}

}  // namespace engine::render
