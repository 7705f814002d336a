#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine::render {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

// A light in the scene. The renderer shades with the brightest directional light and the nearest
// few point lights (spot lights light as point lights).
class Light final : public Behaviour {
    ENGINE_COMPONENT(Light)

public:
    Light() = default;
    explicit Light(LightType type) : type(type) {}
    Light(const Light&) = default;

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    // Point and spot lights fade to nothing at this distance.
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    int cullingMask = ~0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::render
