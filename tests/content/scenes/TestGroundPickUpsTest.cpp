// The test ground's pickups: the scene's manager has a template for every size of health pack and for the
// ammunition of every gun a body carries, and a body that dies while the player is weak leaves a health
// pack beside it.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "content/templates/Weapons.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "game/character/body/Human.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "game/world/pickups/BulletsPickup.h"
#include "game/world/pickups/HealthPickup.h"
#include "game/world/pickups/PickUpManager.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using engine::Vector3;
using Game::GlobalComponent::BulletsPickup;
using Game::GlobalComponent::HealthPickup;
using Game::GlobalComponent::PickUpManager;

// Asks the manager for each kind of pickup directly, with nobody dying. A kind without a template
// gives no object of the expected type, and the assertion in the loop then names the size or the
// gun.
TEST(TestGroundPickUps, EveryHealthPackSizeAndTheAmmunitionOfEveryGunHasATemplate) {
    GameSceneRun run;
    PickUpManager& pickups = PickUpManager::Instance();
    ASSERT_EQ(pickups.gameObject().name(), "PickUpManager") << "the scene's own manager, not an empty one";
    const Vector3 spot(2.0f, 0.0f, -6.0f);
    for (const auto size : {PickUpManager::HealthPackType::Small, PickUpManager::HealthPackType::Medium,
                            PickUpManager::HealthPackType::Large}) {
        const Ref<HealthPickup> pack = pickups.GenerateHealthPackOnPoint(spot, size).As<HealthPickup>();
        ASSERT_TRUE(pack) << static_cast<int>(size);
        EXPECT_EQ(pack->HealthPackType, size);
        EXPECT_TRUE(pack->gameObject().activeInHierarchy());
        EXPECT_EQ(pack->transform().position(), spot);
    }
    for (const std::string_view gun : {content::kPistolTemplate, content::kShotgunTemplate,
                                       content::kMinigunTemplate}) {
        // The kind of ammunition is read from the gun's own template, so the check follows the gun
        // if its ammunition is changed.
        const auto ammo =
            engine::Templates::Get(gun)->GetComponent<Game::Weapons::RangedWeapon>()->AmmoType;
        const Ref<BulletsPickup> pack = pickups.GenerateBulletsOnPoint(spot, ammo).As<BulletsPickup>();
        ASSERT_TRUE(pack) << gun;
        EXPECT_EQ(pack->BulletType, ammo) << gun;
    }
}

// Goes the whole way from a death to the dropped pack. The order matters: the log must be
// listening and the player weak before the body dies, since the drop depends on his health.
TEST(TestGroundPickUps, TheTargetHumanoidKilledWhileThePlayerIsWeakLeavesAHealthPackBesideIt) {
    GameSceneRun run;
    const auto log = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(log);
    const auto target = engine::GameObject::Find("TargetHumanoid");
    ASSERT_TRUE(target);
    const auto human = target->GetComponent<Game::Character::CharacterController::Human>();
    // One metre ahead and one to the right, about 1.4 m away: a body at the origin facing +z would
    // leave its pack at (1, 0, 1). It is worked out before the death, while the body still stands
    // as placed.
    const Vector3 beside = target->transform().position() + target->transform().forward() +
                           target->transform().right();
    GameSceneRun::Body()->Health.Set(40.0f);

    // The player is passed as the killer, although no weapon is used.
    human->Die(Ref<HitEntity>(GameSceneRun::Body()));
    // The run takes a point on the clock, not a length, so the short wait is added to the present
    // time.
    run.RunUntil(engine::Time::time() + 0.1);

    // The log is searched for the words of a failed drop, which would otherwise go unnoticed if
    // another drop succeeded.
    EXPECT_FALSE(log->Contains("drops no")) << "every drop found its template";
    const auto packs = engine::Object::FindObjectsOfType<HealthPickup>();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_LT(Vector3::Distance(packs[0]->transform().position(), beside), 0.01f);
    // The manager's own list also holds exactly one entry, so nothing but the health pack was
    // dropped.
    EXPECT_EQ(PickUpManager::Instance().DropedPickups().size(), 1u);
    engine::Log::RemoveSink(log);
}

}  // namespace
}  // namespace game_test
