#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/Shader.h"

namespace engine::render {

class Texture;

// How a surface looks: a shader and named properties (floats, vectors, colours, textures with their
// offset and scale). Materials are shared assets (std::shared_ptr); a renderer's `material()` makes an
// instance of its own on first use, so that changing it never changes the other users.
class Material {
public:
    // A missing shader leaves the material without one: it then draws like "Diffuse", and as a screen
    // filter passes the image on unchanged.
    explicit Material(std::string_view shaderName = "Diffuse");
    explicit Material(std::shared_ptr<const Shader> shader);
    // A copy with every property; its name is the original's.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;

    const std::shared_ptr<const Shader>& shader() const { return m_shader; }
    void SetShader(std::shared_ptr<const Shader> shader) { m_shader = std::move(shader); }

    // "_Color" (white unless set).
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& color) { SetColor("_Color", color); }
    // "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset("_MainTex", offset); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale("_MainTex", scale); }

    // The shader's queue unless set; -1 goes back to the shader's.
    int renderQueue() const;
    void SetRenderQueue(int queue) { m_renderQueue = queue; }
    // Drawn after the opaque pass, back to front, blended.
    bool isTransparent() const;
    BlendMode blendMode() const;

    void SetFloat(std::string_view property, float value);
    // 0 when unset.
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetVector(std::string_view property, const Vector4& value);
    // Zero when unset.
    Vector4 GetVector(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    // White for "_Color" and black for other colours when unset.
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const Vector2& scale);
    // (1, 1) when unset.
    Vector2 GetTextureScale(std::string_view property) const;
    // True once a value of any kind was set under this name.
    bool HasProperty(std::string_view property) const;

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset;
        Vector2 scale = Vector2::one();
    };
    TextureSlot& Slot(std::string_view property);

    std::shared_ptr<const Shader> m_shader;
    int m_renderQueue = -1;
    // std::less<> lets lookups take string_view without building a string.
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Vector4, std::less<>> m_vectors;
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, TextureSlot, std::less<>> m_textures;
};

}  // namespace engine::render
