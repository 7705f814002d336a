// Scanning with the desktop keys, on the game scene: walking back towards the car park brings the taxi,
// whose transformer form the player does not own, within reach; the scan button shows, N scans it, the
// progress bar fills, and when the scan completes the form's item is the player's, the log says so and
// the player gains the scan's experience. While it runs, a beam stands at the taxi and streams to the body;
// it goes back to its pool when the scan ends. The taxi is not offered again.

#include <gtest/gtest.h>

#include <vector>

#include "content/templates/Vehicles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Slider.h"
#include "game/character/abilities/ScanningAbility.h"
#include "game/progression/shop/ShopManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/weapons/ambient/RotateParticle.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

using engine::Ref;
using Game::Character::ScanningAbility;

constexpr const char* kScanButton = "UI/Canvas/Game/Controls/Character/OnGroundControls/ScanButton";
constexpr const char* kScanSlider = "UI/Canvas/Game/Controls/Character/OnGroundControls/ScanSlider";

bool Shown(const char* path) {
    const auto object = engine::GameObject::Find(path);
    return object && object->activeInHierarchy();
}

// The scan beams out of their pool.
std::vector<Ref<RotateParticle>> BeamsInUse() {
    std::vector<Ref<RotateParticle>> beams;
    for (const Ref<RotateParticle>& beam : engine::Object::FindObjectsOfType<RotateParticle>(true)) {
        if (beam->gameObject().activeInHierarchy())
            beams.push_back(beam);
    }
    return beams;
}

float Experience() {
    return static_cast<float>(
        Game::Character::PlayerInfoManager::Instance().GetInfoValue(Game::Character::PlayerInfoType::Experience));
}

class ScanPlaythrough : public ::testing::Test {
protected:
    GameSceneRun run;
};

TEST_F(ScanPlaythrough, TheTaxiIsScannedOnceForItsTransformerForm) {
    const Ref<ScanningAbility> scan = GameSceneRun::Body()->GetComponentInChildren<ScanningAbility>(true);
    ASSERT_TRUE(scan);
    EXPECT_FALSE(Shown(kScanButton)) << "nothing to scan at the start point";
    run.PlayFile("Scan.input");
    run.RunUntil(4.9);
    ASSERT_TRUE(scan->Target());
    {
        SCOPED_TRACE("walked back to the car park: the taxi is offered");
        EXPECT_EQ(scan->Target()->TransformerChangerItemID, content::kTaxiFormItemId);
        EXPECT_TRUE(Shown(kScanButton));
        EXPECT_EQ(Game::Shop::ShopManager::GetBIValue(content::kTaxiFormItemId, false), 0);
    }
    const float experience = Experience();
    Ref<RotateParticle> used;
    run.RunUntil(5.25);
    {
        SCOPED_TRACE("N scans it: the bar fills while it runs");
        EXPECT_TRUE(ScanningAbility::IsInScanState());
        EXPECT_TRUE(Shown(kScanSlider));
        const float progress = engine::GameObject::Find(kScanSlider)->GetComponent<engine::ui::Slider>()->value();
        EXPECT_GT(progress, 0.1f);
        EXPECT_LT(progress, 0.9f);
        EXPECT_FALSE(Shown(kScanButton));
    }
    {
        SCOPED_TRACE("the beam stands at the taxi and streams to the body, its particles ending there");
        const std::vector<Ref<RotateParticle>> beams = BeamsInUse();
        ASSERT_EQ(beams.size(), 1u);
        used = beams.front();
        const RotateParticle& beam = *used;
        EXPECT_EQ(beam.transform().parent().Get(), &scan->Target()->transform());
        ASSERT_TRUE(scan->TargetForParticle);
        EXPECT_EQ(beam.Target.Get(), scan->TargetForParticle.Get());
        EXPECT_TRUE(scan->TargetForParticle->IsChildOf(GameSceneRun::Body()->transform())) << "on the body";
        const engine::Vector3 to = scan->TargetForParticle->position() - beam.transform().position();
        const float distance = to.magnitude();
        EXPECT_GT(distance, 2.0f);
        EXPECT_LT(engine::Vector3::Angle(beam.transform().forward(), to), 3.0f) << "turned to the body";
        ASSERT_EQ(beam.Particles.size(), 2u);
        for (const auto& particles : beam.Particles) {
            ASSERT_TRUE(particles);
            EXPECT_TRUE(particles->isPlaying());
            EXPECT_GT(particles->particleCount(), 0);
            // Set in the last frame, before the body moved on: within a frame's walk.
            EXPECT_NEAR(particles->startLifetime, distance / particles->startSpeed, 0.1f / particles->startSpeed);
        }
    }
    run.RunUntil(5.8);
    {
        SCOPED_TRACE("the scan completes: the form is the player's, with the scan's experience");
        EXPECT_FALSE(ScanningAbility::IsInScanState());
        EXPECT_FALSE(Shown(kScanSlider));
        EXPECT_EQ(Game::Shop::ShopManager::GetBIValue(content::kTaxiFormItemId, false), 1);
        EXPECT_FLOAT_EQ(Experience(), experience + 100.0f);
        EXPECT_TRUE(BeamsInUse().empty()) << "the beam is back in its pool";
        ASSERT_TRUE(used);
        ASSERT_TRUE(used->transform().parent());
        EXPECT_EQ(used->transform().parent()->gameObject().name(), "ScanBeam_Pool");
        EXPECT_FALSE(used->Target) << "aiming at nobody";
    }
    run.RunUntil(8.0);
    EXPECT_FALSE(scan->CanScan()) << "an owned form is not offered again";
    EXPECT_FALSE(Shown(kScanButton));
    EXPECT_EQ(Game::Shop::ShopManager::GetBIValue(content::kTaxiFormItemId, false), 1) << "given once";
}

}  // namespace
}  // namespace game_test
