// The player's bodies and each NPC side wear colours a player tells apart at a glance.

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "content/templates/NPCs.h"
#include "content/templates/Players.h"
#include "content/templates/Weapons.h"
#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content {
namespace {

engine::Color Wears(std::string_view templateName) {
    const auto renderer =
        engine::Templates::Get(templateName)->GetComponentInChildren<engine::render::MeshRenderer>(true);
    return renderer && renderer->sharedMaterial() ? renderer->sharedMaterial()->color() : engine::Color();
}

// Apart in hue or in brightness: the largest difference of one channel.
float Apart(const engine::Color& a, const engine::Color& b) {
    return std::fmax(std::fabs(a.r - b.r), std::fmax(std::fabs(a.g - b.g), std::fabs(a.b - b.b)));
}

TEST(BodyColours, ThePlayersBodiesAndEachNpcSideWearColoursFarApart) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    RegisterWeaponTemplates();
    RegisterPlayerTemplates();
    RegisterNpcTemplates();
    const std::string_view bodies[] = {kPlayerRobotTemplate, kPlayerHumanoidTemplate, kGangNpcTemplate,
                                       kMafiaNpcTemplate};
    for (const std::string_view a : bodies) {
        for (const std::string_view b : bodies) {
            if (a < b) {
                EXPECT_GE(Apart(Wears(a), Wears(b)), 0.35f) << a << " and " << b;
            }
        }
    }
}

}  // namespace
}  // namespace content
