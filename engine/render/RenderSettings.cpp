/*
 * Backs the static accessors with one State; a reset assigns a fresh State, so the header's member
 * initialisers supply the starting values and the held skybox reference is dropped.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/StaticReset.h"
#include "engine/render/Material.h"

namespace engine::render {
namespace {
StaticResetRegistrar resetRenderSettings{&RenderSettings::Reset};
}

RenderSettings::State RenderSettings::s;

void RenderSettings::Reset() { s = State{}; }

void RenderSettings::SetSkyGradient(const Color& top, const Color& horizon, const Color& ground) {
    s.skyTopColor = top;
    s.skyHorizonColor = horizon;
    s.skyGroundColor = ground;
}

}  // namespace engine::render
