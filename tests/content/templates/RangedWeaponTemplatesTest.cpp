// Every ranged weapon the game builds finds the point its shots leave from when it wakes: a weapon without
// one logs an error and would shoot from nowhere until something hands it a point.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "content/templates/Helicopter.h"
#include "content/templates/Mechs.h"
#include "content/templates/Projectiles.h"
#include "content/templates/SpecialWeapons.h"
#include "content/templates/Tank.h"
#include "content/templates/Weapons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace content {
namespace {

TEST(RangedWeaponTemplates, EachFindsItsMuzzleWhenItWakes) {
    game_test::GameSceneRun run;
    const auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    for (const std::string_view name :
         {kPistolTemplate, kShotgunTemplate, kMinigunTemplate, kLaserTemplate, kRocketLauncherTemplate,
          kGrenadeLauncherTemplate, kHomingLauncherTemplate, kPlasmaLauncherTemplate, kFireEyesTemplate,
          kHelicopterMinigunTemplate, kHelicopterRocketLauncherTemplate, kTankCannonTemplate,
          kMechLasergunTemplate, kMechLauncherTemplate}) {
        SCOPED_TRACE(std::string(name));
        log->Clear();
        const engine::Ref<engine::GameObject> weapon = engine::Object::Instantiate(engine::Templates::Get(name));
        ASSERT_TRUE(weapon);
        const auto ranged = weapon->GetComponent<Game::Weapons::RangedWeapon>();
        ASSERT_TRUE(ranged);
        EXPECT_TRUE(ranged->Muzzle);
        EXPECT_FALSE(log->Contains(engine::LogLevel::Error, "Muzzle"));
        engine::Object::Destroy(weapon);
    }
    engine::Log::RemoveSink(log);
}

}  // namespace
}  // namespace content
