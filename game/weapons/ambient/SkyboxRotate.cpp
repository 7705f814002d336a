#include "game/weapons/ambient/SkyboxRotate.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

void SkyboxRotate::FixedUpdate() {
    // A scene drawn without a sky material has nothing to turn.
    const auto& sky = engine::render::RenderSettings::skybox();
    if (!sky)
        return;
    sky->SetFloat("_Rotation", engine::Time::time() * kDegreesPerSecond);
}
