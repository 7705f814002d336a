#pragma once

#include <memory>

#include "engine/core/Color.h"

namespace engine::render {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene's lighting and atmosphere: fog, ambient light and the sky. Process-wide; a new engine
// starts from the defaults.
class RenderSettings {
public:
    static bool fog() { return s.fog; }
    static void SetFog(bool enabled) { s.fog = enabled; }
    static FogMode fogMode() { return s.fogMode; }
    static void SetFogMode(FogMode mode) { s.fogMode = mode; }
    static const Color& fogColor() { return s.fogColor; }
    static void SetFogColor(const Color& color) { s.fogColor = color; }
    static float fogDensity() { return s.fogDensity; }
    static void SetFogDensity(float density) { s.fogDensity = density; }
    // Linear fog: none up to the start distance, all fog at the end distance (from the camera).
    static float fogStartDistance() { return s.fogStartDistance; }
    static void SetFogStartDistance(float distance) { s.fogStartDistance = distance; }
    static float fogEndDistance() { return s.fogEndDistance; }
    static void SetFogEndDistance(float distance) { s.fogEndDistance = distance; }

    static const Color& ambientLight() { return s.ambientLight; }
    static void SetAmbientLight(const Color& color) { s.ambientLight = color; }

    // The sky drawn by cameras that clear to it: a "Skybox/..." material. Without one, the sky is the
    // gradient below.
    static const std::shared_ptr<Material>& skybox() { return s.skybox; }
    static void SetSkybox(std::shared_ptr<Material> material) { s.skybox = std::move(material); }
    static const Color& skyTopColor() { return s.skyTopColor; }
    static const Color& skyHorizonColor() { return s.skyHorizonColor; }
    static const Color& skyGroundColor() { return s.skyGroundColor; }
    static void SetSkyGradient(const Color& top, const Color& horizon, const Color& ground);

    static void Reset();

private:
    struct State {
        bool fog = false;
        FogMode fogMode = FogMode::Linear;
        Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
        float fogDensity = 0.01f;
        float fogStartDistance = 0.0f;
        float fogEndDistance = 300.0f;
        Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
        std::shared_ptr<Material> skybox;
        Color skyTopColor{0.25f, 0.45f, 0.8f, 1.0f};
        Color skyHorizonColor{0.75f, 0.82f, 0.9f, 1.0f};
        Color skyGroundColor{0.35f, 0.33f, 0.3f, 1.0f};
    };
    static State s;
};

}  // namespace engine::render
