#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace Game::GlobalComponent {

// The view under water: while the game camera is more than 0.1 m below the water surface that the player's
// surface sensor reports, the scene is seen through close coloured fog against a background of the same
// colour; above it, the fog and the camera's background are as they were.
class UnderwaterEffect : public engine::Behaviour {
    ENGINE_COMPONENT(UnderwaterEffect)

public:
    // Below this much under the surface the view is under water.
    static constexpr float SurfaceMargin = 0.1f;
    static constexpr float NoDepth = -1000.0f;

    UnderwaterEffect() = default;
    // Designer values only.
    UnderwaterEffect(const UnderwaterEffect& other)
        : Behaviour(other), FogColor(other.FogColor), FogStartDistance(other.FogStartDistance) {}

    engine::Color FogColor{0.1f, 0.3f, 0.45f, 1.0f};
    // Metres: where the fog is whole; it starts at a quarter of this.
    float FogStartDistance = 10.0f;

    // The registered effect, or null when the scene has none. It registers itself when created, before
    // anything in its scene runs a physics step.
    static UnderwaterEffect* Instance();

    // The height of the water surface above the point the player's surface sensor watches; refreshed by
    // the sensor each physics step while the player is above or in water.
    void SetDepth(float d) { depth = d; }
    bool EffectEnabled() const { return effectEnabled; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void EnableEffect();
    void DisableEffect();
    void UnderwaterCameraEffect();

private:
    static void ResetStatics();

    // The scene's look above water, taken when the view goes under and given back when it comes up.
    struct Above {
        bool fog = false;
        engine::render::FogMode fogMode = engine::render::FogMode::Linear;
        engine::Color fogColor;
        float fogStart = 0.0f;
        float fogEnd = 0.0f;
        engine::render::CameraClearFlags clearFlags = engine::render::CameraClearFlags::Skybox;
        engine::Color background;
    };

    engine::Ref<engine::render::Camera> gameCamera;
    float depth = NoDepth;
    bool effectEnabled = false;
    Above above;

    static engine::Ref<UnderwaterEffect> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::GlobalComponent
