/*
 * Swaps the scene's global fog and the camera's background for an underwater look and puts them
 * back afterwards. Update compares the last reported water height with the camera's height each
 * frame and calls EnableEffect or DisableEffect, which do nothing when the effect is already in
 * the wanted state. Both work through the one saved copy in above, so a saved look is restored
 * once before another is taken.
 */
#include "game/weapons/ambient/UnderwaterEffect.h"

#include "engine/core/Object.h"
#include "game/camera/modes/CameraManager.h"

namespace Game::GlobalComponent {

using engine::Ref;
using engine::render::RenderSettings;

Ref<UnderwaterEffect> UnderwaterEffect::instance;
const engine::StaticResetRegistrar UnderwaterEffect::s_reset{&UnderwaterEffect::ResetStatics};

void UnderwaterEffect::ResetStatics() {
    instance = nullptr;
}

UnderwaterEffect* UnderwaterEffect::Instance() {
    return instance.Get();
}

void UnderwaterEffect::Awake() {
    instance = Ref<UnderwaterEffect>(this);
}

void UnderwaterEffect::OnDestroy() {
    // The fog settings are global and would outlast this object, so the scene's own look goes back
    // first.
    if (effectEnabled)
        DisableEffect();
    // Another effect may have registered since; its entry must stay.
    if (instance == Ref<UnderwaterEffect>(this))
        instance = nullptr;
}

void UnderwaterEffect::Start() {
    if (const Ref<Character::CameraManager> manager = engine::Object::FindObjectOfType<Character::CameraManager>())
        gameCamera = manager->SceneCamera;
}

void UnderwaterEffect::Update() {
    UnderwaterCameraEffect();
}

void UnderwaterEffect::UnderwaterCameraEffect() {
    // With the surface at 12.0, a camera at 11.8 is under (12.0 >= 11.9) and one at 11.95 is not
    // (12.0 < 12.05).
    if (gameCamera && depth >= gameCamera->transform().position().y + SurfaceMargin) {
        EnableEffect();
        return;
    }
    DisableEffect();
    // The sensor must report the surface again for the view to go under.
    depth = NoDepth;
}

void UnderwaterEffect::EnableEffect() {
    // A second pass would save the underwater fog as the scene's own look, and the real one would
    // be lost.
    if (effectEnabled)
        return;
    if (!gameCamera)
        Start();
    above.fog = RenderSettings::fog();
    above.fogMode = RenderSettings::fogMode();
    above.fogColor = RenderSettings::fogColor();
    above.fogStart = RenderSettings::fogStartDistance();
    above.fogEnd = RenderSettings::fogEndDistance();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(engine::render::FogMode::Linear);
    RenderSettings::SetFogEndDistance(FogStartDistance);
    // The default distance of 10 gives fog from 2.5 to 10 metres.
    RenderSettings::SetFogStartDistance(FogStartDistance * 0.25f);
    RenderSettings::SetFogColor(FogColor);
    if (gameCamera) {
        above.clearFlags = gameCamera->clearFlags;
        above.background = gameCamera->backgroundColor;
        gameCamera->clearFlags = engine::render::CameraClearFlags::SolidColor;
        gameCamera->backgroundColor = FogColor;
    }
    effectEnabled = true;
}

void UnderwaterEffect::DisableEffect() {
    if (!effectEnabled)
        return;
    RenderSettings::SetFogColor(above.fogColor);
    RenderSettings::SetFog(above.fog);
    RenderSettings::SetFogMode(above.fogMode);
    RenderSettings::SetFogStartDistance(above.fogStart);
    RenderSettings::SetFogEndDistance(above.fogEnd);
    if (gameCamera) {
        gameCamera->clearFlags = above.clearFlags;
        gameCamera->backgroundColor = above.background;
    }
    effectEnabled = false;
}

}  // namespace Game::GlobalComponent
