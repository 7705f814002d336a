#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// What the renderer runs for a shader: the built-in programs it has.
enum class ShaderProgram {
    Lit,            // diffuse lighting, ambient, fog
    Unlit,          // colour x texture x vertex colour, fog
    Sky,            // vertical gradient (or a panorama texture) behind everything
    CopyImage,      // a screen filter that passes the image on
    ColorFilter,    // multiplies the image by _Color
    Crosshatch,     // pen-drawing hatches from the image's brightness
    UnderwaterTint  // wavy distortion and a tint towards _Color
};

enum class BlendMode { Opaque, AlphaBlend, Additive };

// A shader by name, from the engine's built-in set. Materials refer to one; the renderer picks its
// program, blending and default queue from it.
class Shader {
public:
    // The built-in shader of this name, or null when there is none.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    static const std::vector<std::shared_ptr<const Shader>>& All();

    Shader(std::string name, ShaderProgram program, BlendMode blend, int renderQueue, bool twoSided = false);

    const std::string& name() const { return m_name; }
    ShaderProgram program() const { return m_program; }
    BlendMode blend() const { return m_blend; }
    // 2000 opaque geometry, 3000 transparent; at 2500 and above a material sorts as transparent.
    int renderQueue() const { return m_renderQueue; }
    // Both sides drawn (sprites, particles, text); others hide their back faces.
    bool twoSided() const { return m_twoSided; }
    bool isSupported() const { return true; }
    bool isPostEffect() const;

private:
    std::string m_name;
    ShaderProgram m_program;
    BlendMode m_blend;
    int m_renderQueue;
    bool m_twoSided;
};

}  // namespace engine::render
