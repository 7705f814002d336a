/*
 * Drives the robot's scanning ability against vehicles put in front of it and checks what it
 * offers, what a finished scan gives and how a scan is cut short. The fixture builds the world
 * once per test: ground, body, button, a one-form catalogue and the log. A test then adds a
 * vehicle, runs a few frames so the ability can pick it as target, presses, and lets the scan's
 * length pass. The scan state is read through a static call, while ownership and experience come
 * from the shop and player managers, so cases that loop within one test clear the ownership
 * themselves.
 */
#include "game/character/abilities/ScanningAbility.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/pool/PoolManager.h"
#include "game/progression/items/ItemsManager.h"
#include "game/progression/shop/GameItem.h"
#include "game/progression/shop/ShopManager.h"
#include "game/progression/values/PlayerInfoManager.h"
#include "game/ui/log/InGameLogManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/weapons/ambient/RotateParticle.h"
#include "tests/game/character/player/PlayerFixture.h"
#include "tests/game/core/save/StoreCommits.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Character::ScanningAbility;
using Game::Shop::ShopManager;

// The one id AddCatalogue registers. The ids 0 and 999 used below are therefore outside the
// catalogue.
constexpr int kFormId = 77;

// The robot on flat ground with its scanning ability, a button and a bar to show, a catalogue holding one
// transformer form, the message log, and vehicles to scan.
class ScanningAbilityTest : public PlayerFixture {
protected:
    // The button is handed to the ability before the ten frames run, so every test starts with the
    // ability already updated against an empty scene.
    ScanningAbilityTest() {
        AddGround(0.0f, 0.0f, 0.0f, {80.0f, 1.0f, 80.0f});
        AddSectorManager();
        body = AddPlayer(content::kPlayerRobotTemplate, Vector3::zero());
        scan = body->GetComponentInChildren<ScanningAbility>(true);
        button = GameObject::Create("ScanButton");
        scan->ScanButton = button;
        AddCatalogue();
        AddLog();
        Frames(10);
    }

    // The catalogue is built inactive and switched on last, so the form is already a child with
    // its id set when the items manager comes up.
    void AddCatalogue() {
        const auto catalogue = GameObject::Create("Items");
        catalogue->SetActive(false);
        form = GameObject::Create("Form", engine::MakeRef(catalogue->transform()))->AddComponent<Game::Shop::GameItem>();
        form->ID = kFormId;
        form->ShopVariables.Name = "Test robot";
        // One copy at most, so a count of 1 in Owned() means the form is fully owned.
        form->ShopVariables.MaxAmount = 1;
        catalogue->AddComponent<Game::Items::ItemsManager>();
        catalogue->SetActive(true);
    }

    void AddLog() {
        // The log copies a text sample for its lines, so a small template with a Text component is
        // registered and its component is handed over as TextSample.
        engine::Templates::Register("ScanLogLine", [] {
            const auto line = engine::ui::RectTransform::Create("ScanLogLine");
            line->gameObject().AddComponent<engine::ui::Text>();
            return Ref<GameObject>(line->gameObject());
        });
        const auto panel = engine::ui::RectTransform::Create("Log");
        log = panel->gameObject().AddComponent<Game::GlobalComponent::InGameLogManager>();
        log->TextSample = engine::Templates::Get("ScanLogLine")->GetComponent<engine::ui::Text>();
        log->InGameLogPanel = engine::MakeRef(panel->transform());
    }

    // The vehicle is assembled while inactive, so its item id, collider and body are complete
    // before it becomes active. Its default id is the catalogue's form, which makes it a vehicle
    // worth offering.
    Ref<Game::Vehicle::DrivableVehicle> AddVehicle(const Vector3& at, int itemId = kFormId) {
        const auto root = GameObject::Create("Vehicle");
        root->SetActive(false);
        root->transform().SetPosition(at);
        // A kinematic body is not moved by gravity or contacts, so the vehicle stays exactly where
        // a test puts it and the distances below hold.
        root->AddComponent<engine::physics::Rigidbody>()->isKinematic = true;
        root->AddComponent<engine::physics::BoxCollider>()->size = {2.0f, 1.5f, 4.0f};
        const auto vehicle = root->AddComponent<Game::Vehicle::DrivableVehicle>();
        vehicle->TransformerChangerItemID = itemId;
        root->SetActive(true);
        return vehicle;
    }

    // Calls the ability's entry point directly instead of going through the button, then runs one
    // frame.
    void Press() {
        scan->Scanning();
        Frames(1);
    }

    // The scan beams out of their pool.
    static std::vector<Ref<RotateParticle>> BeamsInUse() {
        // The search includes inactive objects, so the active check is what separates beams on
        // show from those resting in the pool.
        std::vector<Ref<RotateParticle>> beams;
        for (const Ref<RotateParticle>& beam : engine::Object::FindObjectsOfType<RotateParticle>(true)) {
            if (beam->gameObject().activeInHierarchy())
                beams.push_back(beam);
        }
        return beams;
    }

    // How many of the test form the shop records hold: 0 before a scan, 1 after a rewarded one.
    static int Owned() { return ShopManager::GetBIValue(kFormId, false); }
    static float Experience() {
        return static_cast<float>(Game::Character::PlayerInfoManager::Instance().GetInfoValue(
            Game::Character::PlayerInfoType::Experience));
    }

    Ref<Player> body;
    Ref<ScanningAbility> scan;
    Ref<GameObject> button;
    Ref<Game::Shop::GameItem> form;
    Ref<Game::GlobalComponent::InGameLogManager> log;
};

// Each case differs in one respect from the first, which is the only one offered. The button and
// the target are checked together because they must agree.
TEST_F(ScanningAbilityTest, AVehicleIsOfferedOnlyWithAFormThatExistsAndIsNotOwned) {
    struct Case {
        const char* name;
        int itemId;
        bool owned;
        bool offered;
    };
    const Case cases[] = {{"a form the catalogue holds", kFormId, false, true},
                          {"a form already owned", kFormId, true, false},
                          {"no form", 0, false, false},
                          {"a form the catalogue does not hold", 999, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ownership outlives a loop round, so it is cleared first. Without this the form given in
        // the second case would still be owned in the later ones.
        ShopManager::ClearBI(true);
        if (c.owned)
            ShopManager::Give(*form, false);
        const auto vehicle = AddVehicle({0.0f, 0.75f, 5.0f}, c.itemId);
        Frames(5);
        EXPECT_EQ(button->activeSelf(), c.offered);
        EXPECT_EQ(scan->Target() == vehicle, c.offered);
        // Removing the vehicle checks that the button hides when its target goes, and also leaves
        // the next case with a single vehicle in front of the body.
        engine::Object::Destroy(Ref<GameObject>(vehicle->gameObject()));
        Frames(3);
        EXPECT_FALSE(button->activeSelf()) << "the vehicle is gone";
    }
}

TEST_F(ScanningAbilityTest, ACompletedScanGivesTheFormOnceWithExperienceAndPausesTheButton) {
    AddVehicle({0.0f, 0.75f, 5.0f});
    Frames(5);
    ASSERT_TRUE(button->activeSelf());
    // Experience is compared with its value before the press, so the test does not depend on what
    // the player starts with.
    const float experience = Experience();
    Press();
    EXPECT_TRUE(ScanningAbility::IsInScanState());
    EXPECT_FALSE(button->activeSelf());
    Seconds(scan->TimeOffsetForAnimation);
    EXPECT_FALSE(ScanningAbility::IsInScanState());
    EXPECT_EQ(Owned(), 1);
    EXPECT_FLOAT_EQ(Experience(), experience + 100.0f);
    // A line may still be queued or already be on the panel, so the two lists are added up: one
    // scan must yield one line in total.
    EXPECT_EQ(log->WaitingLines().size() + log->ShownLines().size(), 1u) << "the log names the form";
    Seconds(1.0f);
    EXPECT_FALSE(button->activeSelf()) << "owned now: not offered again";
}

// A kill between the form and the scan's experience would keep one without the other.
TEST_F(ScanningAbilityTest, TheScannedFormAndItsExperienceReachTheDiskInOneCommit) {
    AddVehicle({0.0f, 0.75f, 5.0f});
    Frames(3);
    const float experience = Experience();
    Press();
    // Stopping halfway puts the commit count inside the scan, so saves made by the press itself
    // are not counted. The full length that follows brings the total to one and a half lengths,
    // enough to finish.
    Seconds(scan->TimeOffsetForAnimation * 0.5f);
    ASSERT_TRUE(ScanningAbility::IsInScanState());
    const int before = StoreCommits();
    Seconds(scan->TimeOffsetForAnimation);
    ASSERT_FALSE(ScanningAbility::IsInScanState());
    EXPECT_EQ(StoreCommits() - before, 1);
    EXPECT_FALSE(engine::Preferences::Store().HasUnsavedChanges());
    // Ownership and experience are read again after the restart and the load, so the last two
    // checks rest on what was stored.
    Restart();
    ShopManager::LoadBI();
    EXPECT_EQ(Owned(), 1);
    EXPECT_FLOAT_EQ(Experience(), experience + 100.0f);
}

TEST_F(ScanningAbilityTest, AFormOwnedDuringTheScanIsNotGivenTwiceButTheScanStillPays) {
    AddVehicle({0.0f, 0.75f, 5.0f});
    Frames(3);
    const float experience = Experience();
    Press();
    // The form arrives by another way while the scan is running. The count must stay at 1, not
    // reach 2, yet the 100 experience is still paid.
    ShopManager::Give(*form, false);
    Seconds(scan->TimeOffsetForAnimation);
    EXPECT_EQ(Owned(), 1);
    EXPECT_FLOAT_EQ(Experience(), experience + 100.0f);
}

TEST_F(ScanningAbilityTest, AScanStopsWithoutARewardWhenTheVehicleGoesOutOfReachOrTheBodyTransforms) {
    struct Case {
        const char* name;
        float distance;
        bool interrupt;
        bool rewarded;
    };
    // The reach is inclusive: 10.0 m still pays and 10.01 m does not. The third case stays at 10.0
    // m, so only the interruption can explain the missing reward.
    const Case cases[] = {{"ten metres away", 10.0f, false, true},
                          {"moved to 10.01 m", 10.01f, false, false},
                          {"the body turns into a car", 10.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopManager::ClearBI(true);
        // Placed at height 0, unlike the 0.75 used elsewhere, so z alone is the distance from the
        // origin. At 0.75 a z of 10 would be about 10.03 m away, past the limit.
        const auto vehicle = AddVehicle({0.0f, 0.0f, 5.0f});
        Frames(3);
        ASSERT_EQ(scan->Target(), vehicle);
        Press();
        // The references are kept so that the same beam can be examined after it has gone back,
        // when BeamsInUse() no longer returns it.
        const std::vector<Ref<RotateParticle>> beams = BeamsInUse();
        ASSERT_EQ(beams.size(), 1u) << "the beam shows";
        EXPECT_EQ(beams[0]->transform().parent().Get(), &vehicle->transform());
        EXPECT_EQ(beams[0]->Target, scan->TargetForParticle);
        // The move comes after the press, so it tests a scan under way and not whether the vehicle
        // is offered.
        vehicle->transform().SetPosition({0.0f, 0.0f, c.distance});
        if (c.interrupt)
            scan->InterruptScanning();
        Seconds(scan->TimeOffsetForAnimation + 0.1f);
        EXPECT_EQ(Owned(), c.rewarded ? 1 : 0);
        EXPECT_FALSE(ScanningAbility::IsInScanState());
        EXPECT_TRUE(BeamsInUse().empty()) << "back in its pool";
        // A returned beam must drop its target and its parent. Still attached to the vehicle, it
        // would be destroyed along with it a few lines later.
        EXPECT_FALSE(beams[0]->Target);
        EXPECT_NE(beams[0]->transform().parent().Get(), &vehicle->transform());
        engine::Object::Destroy(Ref<GameObject>(vehicle->gameObject()));
        // The next round needs its new vehicle to be the target after only three frames, so time
        // passes here first.
        Seconds(1.0f);
    }
}

// A scene closing mid-scan may take the pools before the body: the scan still stops, quietly.
TEST_F(ScanningAbilityTest, AScanStoppedAfterThePoolsAreGoneStopsWithoutThem) {
    AddVehicle({0.0f, 0.0f, 5.0f});
    Frames(3);
    Press();
    ASSERT_EQ(BeamsInUse().size(), 1u);
    const Ref<Game::GlobalComponent::PoolManager> pools =
        engine::Object::FindObjectOfType<Game::GlobalComponent::PoolManager>();
    ASSERT_TRUE(pools);
    // Immediate destruction matters: the pools have to be gone before the ability is disabled on
    // the next line, which is what stops the scan.
    engine::Object::DestroyImmediate(Ref<GameObject>(pools->gameObject()));
    scan->SetEnabled(false);
    EXPECT_FALSE(ScanningAbility::IsInScanState());
}

TEST_F(ScanningAbilityTest, AScanOfNoLengthCompletesAtOnce) {
    // With no delay to wait for, the frame inside Press() and the one after it must be enough for
    // the reward.
    scan->TimeOffsetForAnimation = 0.0f;
    AddVehicle({0.0f, 0.75f, 5.0f});
    Frames(3);
    Press();
    Frames(1);
    EXPECT_EQ(Owned(), 1);
}

}  // namespace
}  // namespace game_test
