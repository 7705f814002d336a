#include "content/scenes/Sky.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "game/weapons/ambient/SkyboxRotate.h"

namespace content {
namespace {

using engine::Color;
using engine::render::Texture2D;

constexpr int kWidth = 512;
constexpr int kHeight = 256;
constexpr float kTwoPi = 6.2831853f;

const Color kTop(0.32f, 0.52f, 0.82f, 1.0f);
const Color kHorizon(0.55f, 0.7f, 0.85f, 1.0f);
const Color kGround(0.4f, 0.42f, 0.4f, 1.0f);

// How cloudy the sky is at a longitude (0..1 around) and an elevation (0 horizon, 1 zenith): whole
// waves around the circle, so the panorama has no seam where it wraps.
float Cloudiness(float around, float up) {
    const float a = around * kTwoPi;
    const float waves = std::sin(a * 3.0f) * 0.5f + std::sin(a * 7.0f + 1.3f) * 0.3f +
                        std::sin(a * 13.0f + up * 9.0f) * 0.2f;
    // A band of clouds low over the horizon, thinning upwards.
    const float band = std::exp(-std::pow((up - 0.22f) / 0.12f, 2.0f));
    return std::clamp((waves * 0.5f + 0.35f) * band * 1.6f, 0.0f, 1.0f);
}

std::shared_ptr<Texture2D> Panorama() {
    auto texture = std::make_shared<Texture2D>(kWidth, kHeight);
    std::vector<Color> pixels;
    pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Rows run upwards from the nadir to the zenith.
        const float elevation = (static_cast<float>(y) + 0.5f) / kHeight * 2.0f - 1.0f;
        for (int x = 0; x < kWidth; ++x) {
            if (elevation < 0.0f) {
                pixels.push_back(Color::Lerp(kHorizon, kGround, std::sqrt(-elevation)));
                continue;
            }
            const Color sky = Color::Lerp(kHorizon, kTop, std::sqrt(elevation));
            const float cloud = Cloudiness((static_cast<float>(x) + 0.5f) / kWidth, elevation);
            pixels.push_back(Color::Lerp(sky, Color(0.95f, 0.96f, 0.98f, 1.0f), cloud));
        }
    }
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

}  // namespace

void AddSky(const engine::Ref<engine::render::Camera>& camera) {
    const auto sky = std::make_shared<engine::render::Material>("Skybox/Panoramic");
    sky->SetMainTexture(Panorama());
    engine::render::RenderSettings::SetSkybox(sky);
    engine::render::RenderSettings::SetSkyGradient(kTop, kHorizon, kGround);
    camera->clearFlags = engine::render::CameraClearFlags::Skybox;
    engine::GameObject::Create("Sky")->AddComponent<SkyboxRotate>();
}

}  // namespace content
