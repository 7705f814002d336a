/*
 * Checks how the manager exchanges the player's body: between the listed forms by index, to a
 * power-up body made from a template, and back to the default body by a reset. The fixture leaves
 * a robot current as form 0 and a giant put away as form 1; each test then changes stats, position
 * or weapons on the current body, asks for a switch and reads the result from the manager and both
 * bodies. Health and stamina travel as shares of the maximum, and weapons follow the loadout and
 * the slot in use. Listed forms are put away and used again, while a power-up body is destroyed
 * when it is left.
 */
#include "game/character/player/PlayerManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerSetuperHelper.h"
#include "game/core/pool/PoolManager.h"
#include "game/progression/items/ItemsManager.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "game/weapons/WeaponNameList.h"
#include "game/weapons/controller/WeaponController.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace {

using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using game_test::PlayerFixture;

// The default robot with a giant form of three times its health waiting inactive beside it.
class PlayerManagerTest : public PlayerFixture {
protected:
    // The manager is added to an inactive holder, and the holder is switched on after the form
    // list is filled, so that the manager's start-up finds both forms.
    PlayerManagerTest() {
        AddGround(0.0f, 0.0f, 0.0f, {60.0f, 1.0f, 60.0f});
        robot = MakeBody(content::kPlayerRobotTemplate, {0.0f, 0.0f, 0.0f})->GetComponent<Player>();
        const auto giantObject = MakeBody(content::kPlayerRobotGiantTemplate, {10.0f, 0.0f, 10.0f});
        // The giant has to start inactive: a switch to it is expected to activate it, and with two
        // active bodies the tests could not tell that from its starting state.
        giantObject->SetActive(false);
        giant = giantObject->GetComponent<Player>();
        const auto holder = engine::GameObject::Create("PlayerManager");
        holder->SetActive(false);
        manager = holder->AddComponent<PlayerManager>();
        // The order here fixes the indices the tests pass to SwitchTransformer: 0 is the robot, 1
        // the giant.
        manager->TransformersForms = {robot->GetComponent<PlayerSetuperHelper>(),
                                      giant->GetComponent<PlayerSetuperHelper>()};
        holder->SetActive(true);
        Frames(5);
    }

    Ref<Player> robot;
    Ref<Player> giant;
};

// Half of the robot's 100 must become half of the giant's 300, so 50 turns into 150. A plain copy
// of the number would leave 50, and a heal would leave 300.
TEST_F(PlayerManagerTest, AFormSwitchCarriesHealthAndStaminaAsSharesOfTheNewMaxima) {
    ASSERT_EQ(manager->Player, robot);
    ASSERT_FLOAT_EQ(robot->Health.Max, 100.0f);
    robot->Health.Set(50.0f);
    // A quarter of stamina beside a half of health: with two different shares a mix-up of the two
    // stats would show.
    robot->stats.stamina.Set(robot->stats.stamina.Max * 0.25f);
    // The yaw of 90 degrees turns the forward direction from +z to +x, which is the component read
    // from the giant below. The giant itself waited at (10, 0, 10), so both place and heading have
    // to come from the robot.
    robot->transform().SetPositionAndRotation({2.0f, 0.0f, 3.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f));

    manager->SwitchTransformer(1);

    EXPECT_EQ(manager->CurrentFormIndex(), 1);
    EXPECT_EQ(manager->Player, giant);
    EXPECT_EQ(Game::Character::PlayerInteractionsManager::CurrentPlayer(), giant);
    EXPECT_FALSE(robot->gameObject().activeSelf());
    EXPECT_TRUE(giant->gameObject().activeInHierarchy());
    EXPECT_LT(Vector3::Distance(giant->transform().position(), {2.0f, 0.0f, 3.0f}), 1e-4f);
    EXPECT_NEAR(giant->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(manager->GlobalPlayerHealthPercent(), 50.0f);
    EXPECT_FLOAT_EQ(giant->Health.Max, 300.0f);
    EXPECT_FLOAT_EQ(giant->Health.Current, 150.0f);
    EXPECT_FLOAT_EQ(giant->stats.stamina.Current, giant->stats.stamina.Max * 0.25f);
    EXPECT_EQ(manager->PlayerAsTarget(), giant);
    ASSERT_TRUE(manager->PlayerRagdoll());
    EXPECT_NEAR(manager->PlayerRagdoll()->transform().localScale().x, 2.5f, 1e-4f)
        << "a ragdoll of the form's size";

    // And back: half of the giant's health is half of the robot's.
    giant->Health.Set(30.0f);
    // 30 of 300 is a tenth, so the robot returns with 10 of its 100 and not with the 50 it was put
    // away with.
    manager->SwitchTransformer(0);
    EXPECT_EQ(manager->Player, robot);
    EXPECT_FLOAT_EQ(robot->Health.Current, 10.0f);
}

// The rope's cost is taken through the giant's animation controller, and the robot's stamina is
// watched beside it: a charge wired to the default body would lower the wrong one.
TEST_F(PlayerManagerTest, EachFormsRopeIsPaidFromItsOwnStamina) {
    manager->SwitchTransformer(1);
    const auto rope = giant->GetAnimationController();
    ASSERT_TRUE(rope);
    rope->StaminaCost = 10.0f;
    const float robots = robot->stats.stamina.Current;
    const float giants = giant->stats.stamina.Current;
    // The giant must be able to pay the full 10, or the exact difference checked below would not
    // hold.
    ASSERT_GE(giants, 10.0f);
    rope->BeginDragStage();
    EXPECT_FLOAT_EQ(giant->stats.stamina.Current, giants - 10.0f);
    EXPECT_FLOAT_EQ(robot->stats.stamina.Current, robots);
}

TEST_F(PlayerManagerTest, AFormSwitchHandsTheLoadoutsWeaponsOverAndKeepsThoseInPlace) {
    // The catalogue: a pistol (item 7) and a shotgun (item 8).
    const auto catalogue = engine::GameObject::Create("Items");
    // The catalogue stays inactive until both items and the ItemsManager are in place, so the
    // manager wakes with its children complete. The switch has to find the weapons again through
    // these item records.
    catalogue->SetActive(false);
    const auto pistol =
        engine::GameObject::Create("PistolItem", Ref<engine::Transform>(catalogue->transform()))
            ->AddComponent<Game::Shop::GameItemWeapon>();
    pistol->ID = 7;
    pistol->Weapon = engine::Templates::Get(content::kPistolTemplate)->GetComponent<Game::Weapons::Weapon>();
    const auto shotgun =
        engine::GameObject::Create("ShotgunItem", Ref<engine::Transform>(catalogue->transform()))
            ->AddComponent<Game::Shop::GameItemWeapon>();
    shotgun->ID = 8;
    shotgun->Weapon =
        engine::Templates::Get(content::kShotgunTemplate)->GetComponent<Game::Weapons::Weapon>();
    catalogue->AddComponent<Game::Items::ItemsManager>();
    catalogue->SetActive(true);

    const auto robotWeapons = robot->GetComponent<Game::Weapons::WeaponController>();
    const auto giantWeapons = giant->GetComponent<Game::Weapons::WeaponController>();
    // The robot's weapons give the giant three different outcomes: slot 2 has to be filled, slot 3
    // already matches and has to be left alone, and slot 1 has to be emptied.
    robotWeapons->EquipWeapon(*pistol, 2, false);
    robotWeapons->EquipWeapon(*shotgun, 3, false);
    robotWeapons->ChooseSlot(3);
    // The giant already carries a shotgun in its main slot, and a bat the robot does not carry.
    giantWeapons->EquipWeapon(*shotgun, 3, false);
    const auto bat = engine::GameObject::Create("BatItem")->AddComponent<Game::Shop::GameItemWeapon>();
    bat->Weapon = engine::Templates::Get(content::kBatTemplate)->GetComponent<Game::Weapons::Weapon>();
    giantWeapons->EquipWeapon(*bat, 1, true);
    // Slot 1 of the loadout is set to 0, which is neither of the item numbers 7 and 8, so nothing
    // in the loadout speaks for the giant's bat.
    Game::Shop::PlayerStoreProfile::CurrentLoadout.Weapons["WeaponSlot1"] = 0;
    // Remembered before the switch, so that the instance found in slot 3 afterwards can be
    // compared with it.
    const Ref<Game::Weapons::Weapon> giantsShotgun = giantWeapons->WeaponSet.Slots[3].WeaponInstance;
    // Equipping again would hand the instance back to its pool and take the same one out again.
    bool shotgunReturned = false;
    ASSERT_TRUE(Game::GlobalComponent::PoolManager::Instance().AddBeforeReturnEvent(
        Ref<engine::GameObject>(giantsShotgun->gameObject()),
        Game::GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
            nullptr, [&shotgunReturned](const Ref<engine::GameObject>&) { shotgunReturned = true; })));

    manager->SwitchTransformer(1);

    EXPECT_EQ(manager->WeaponController, giantWeapons);
    EXPECT_EQ(giantWeapons->WeaponSet.Slots[2].WeaponPrefab, pistol->Weapon);
    EXPECT_EQ(giantWeapons->WeaponSet.Slots[3].WeaponInstance, giantsShotgun);
    EXPECT_FALSE(shotgunReturned) << "kept, not equipped again";
    EXPECT_FALSE(giantWeapons->WeaponSet.Slots[1].WeaponPrefab) << "emptied like the robot's";
    // The robot had slot 3 in hand, so the choice of slot goes over as well as the contents.
    EXPECT_EQ(giantWeapons->GetCurrentSlot(), 3);
    EXPECT_EQ(giantWeapons->CurrentWeapon(), giantsShotgun);
}

// Index 0 is the current form, 2 is one past the end of the two-form list and -1 lies before it.
TEST_F(PlayerManagerTest, TheCurrentFormAndFormsOutsideTheListChangeNothing) {
    // With 40 of 100 the share would be 40 percent. The stored value still reads 100 after each
    // call, which shows that a refused switch returns before it records anything.
    robot->Health.Set(40.0f);
    for (const int index : {0, 2, -1}) {
        manager->SwitchTransformer(index);
        EXPECT_EQ(manager->Player, robot) << index;
        EXPECT_EQ(manager->CurrentFormIndex(), 0) << index;
        EXPECT_FLOAT_EQ(manager->GlobalPlayerHealthPercent(), 100.0f) << "no share stored for " << index;
        EXPECT_TRUE(robot->gameObject().activeSelf());
    }
}

// Goes from the robot to a power-up body and back, with the place and the stats changed on the
// way, so that both directions are seen to carry the state of the body being left.
TEST_F(PlayerManagerTest, APowerUpBodyReplacesTheBodyAndResetGoesBackToTheDefaultOne) {
    manager->ResetPlayer();
    EXPECT_EQ(manager->Player, robot) << "the default body is current: nothing to reset";

    robot->Health.Set(50.0f);
    robot->transform().SetPosition({4.0f, 0.0f, 0.0f});
    manager->SwitchPlayer(engine::Templates::Get(content::kPlayerHumanoidTemplate));
    const Ref<Player> humanoid = manager->Player;
    ASSERT_TRUE(humanoid);
    EXPECT_NE(humanoid, robot);
    EXPECT_FALSE(humanoid->IsTransformer);
    EXPECT_TRUE(manager->OnPowerUpBody());
    EXPECT_FALSE(robot->gameObject().activeSelf());
    EXPECT_LT(Vector3::Distance(humanoid->transform().position(), {4.0f, 0.0f, 0.0f}), 1e-4f);
    EXPECT_EQ(Game::Character::PlayerInteractionsManager::CurrentPlayer(), humanoid);
    EXPECT_FLOAT_EQ(humanoid->Health.Current, humanoid->Health.Max * 0.5f)
        << "a new body goes on with the old one's share of health, it is not healed";

    Frames(5);
    humanoid->transform().SetPosition({6.0f, 0.0f, 1.0f});
    // Again two different shares: a quarter of health gives the robot 25 of its 100, and half of
    // the stamina gives it half of its own maximum.
    humanoid->Health.Set(humanoid->Health.Max * 0.25f);
    humanoid->stats.stamina.Set(humanoid->stats.stamina.Max * 0.5f);
    manager->ResetPlayer();
    EXPECT_EQ(manager->Player, robot);
    EXPECT_FLOAT_EQ(robot->Health.Current, 25.0f) << "and so does the way back";
    EXPECT_FLOAT_EQ(robot->stats.stamina.Current, robot->stats.stamina.Max * 0.5f);
    EXPECT_TRUE(robot->gameObject().activeSelf());
    EXPECT_LT(Vector3::Distance(robot->transform().position(), {6.0f, 0.0f, 1.0f}), 1e-4f);
    // The destroyed body is gone once a frame has run, so its reference is read as empty after
    // this and not before.
    Frames(1);
    EXPECT_FALSE(humanoid) << "the power-up body is gone";
    EXPECT_FALSE(manager->OnPowerUpBody());
}

// The refusal has to come before the old body is put away; otherwise the player would be left with
// no active body.
TEST_F(PlayerManagerTest, ATemplateWithoutASetUpRecordIsRefused) {
    manager->SwitchPlayer(engine::Templates::Get(content::kHumanoidTemplate));
    EXPECT_EQ(manager->Player, robot);
    EXPECT_TRUE(robot->gameObject().activeSelf());
}

TEST_F(PlayerManagerTest, AChangeOfBodyKeepsTheWeaponInHandAndTheFormsStayForTheirNextTurn) {
    const auto catalogue = engine::GameObject::Create("Items");
    catalogue->SetActive(false);
    const auto pistol = engine::GameObject::Create("PistolItem", Ref<engine::Transform>(catalogue->transform()))
                            ->AddComponent<Game::Shop::GameItemWeapon>();
    pistol->ID = 7;
    pistol->Weapon = engine::Templates::Get(content::kPistolTemplate)->GetComponent<Game::Weapons::Weapon>();
    catalogue->AddComponent<Game::Items::ItemsManager>();
    catalogue->SetActive(true);
    const auto robotWeapons = robot->GetComponent<Game::Weapons::WeaponController>();
    robotWeapons->EquipWeapon(*pistol, 2, false);
    robotWeapons->ChooseSlot(2);
    // Goes through the manager at each call and so reads the weapon of whichever body is current
    // then. Empty hands give None, which differs from the pistol's name and fails the check
    // without touching a null weapon.
    const auto inHand = [this] {
        const auto weapon = manager->WeaponController->CurrentWeapon();
        return weapon ? weapon->WeaponNameInList : WeaponNameList::None;
    };
    const auto pistolName = pistol->Weapon->WeaponNameInList;

    manager->SwitchPlayer(engine::Templates::Get(content::kPlayerHumanoidTemplate));
    EXPECT_EQ(inHand(), pistolName) << "to a power-up body";
    manager->ResetPlayer();
    EXPECT_EQ(inHand(), pistolName) << "and back";

    // A form left for the default body, or for a power-up body, is only put away.
    for (const bool powerUp : {false, true}) {
        SCOPED_TRACE(powerUp ? "for a power-up body" : "for the default body");
        // Each round starts from the robot and leaves it by way of the giant; the second round
        // puts a power-up body in between before the reset.
        manager->SwitchTransformer(1);
        ASSERT_EQ(manager->Player, giant);
        if (powerUp) {
            manager->SwitchPlayer(engine::Templates::Get(content::kPlayerHumanoidTemplate));
            ASSERT_TRUE(manager->OnPowerUpBody());
        }
        manager->ResetPlayer();
        Frames(1);
        // After the frame in which a power-up body would vanish the giant must still exist,
        // inactive. Its reference in the form list is needed for the next switch.
        ASSERT_TRUE(giant);
        EXPECT_FALSE(giant->gameObject().activeSelf());
        EXPECT_EQ(manager->Player, robot);
        EXPECT_EQ(manager->CurrentFormIndex(), 0);
        manager->SwitchTransformer(1);
        EXPECT_EQ(manager->Player, giant);
        // Back to form 0, so that the next round's switch to the giant is a real change and not a
        // request for the current form.
        manager->SwitchTransformer(0);
    }
}

}  // namespace
