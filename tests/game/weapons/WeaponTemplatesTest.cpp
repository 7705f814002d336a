// The weapon templates, the armed humanoid and the game scene's weapon targets and slot buttons.

#include "content/templates/Weapons.h"

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "game/character/body/Human.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/weapons/controller/WeaponManager.h"
#include "game/weapons/melee/MeleeDamageTrigger.h"
#include "game/weapons/ranged/LaserTracer.h"
#include "game/weapons/ranged/MinigunRangedWeapon.h"
#include "game/weapons/ui/UIWeaponHelper.h"
#include "tests/game/core/save/SaveStoreFixture.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::Weapons::WeaponManager;
using Swing = Game::Character::CharacterController::MeleeAttackState;

class WeaponTemplates : public game_test::WeaponFixture {
protected:
    // Item() looks templates up by name, so they must be registered before a test body runs.
    WeaponTemplates() { content::RegisterWeaponTemplates(); }

    // An item of the template's weapon.
    static Ref<Game::Shop::GameItemWeapon> Item(std::string_view name, int id) {
        const auto item = GameObject::Create("Item")->AddComponent<Game::Shop::GameItemWeapon>();
        item->ID = id;
        // The item points at the weapon component of the template itself. The tests therefore
        // examine the equipped weapon through CurrentWeapon() and not through the item.
        item->Weapon = engine::Templates::Get(name)->GetComponent<Game::Weapons::Weapon>();
        return item;
    }
};

// One humanoid is given the weapons in turn and keeps the earlier ones, so each row also runs
// against a weapon set that the rows before it have filled.
TEST_F(WeaponTemplates, EachWeaponGoesToItsSlotAndComesReadyToUse) {
    const auto human = AddHumanoid("Fighter", Vector3::zero(), Faction::Gang);
    const auto controller = content::ArmHumanoid(human->gameObject());
    ASSERT_EQ(controller->CurrentWeapon()->gameObject().name(), "Fists");
    struct Case {
        std::string_view name;
        SlotType slot;
        bool ranged;
    };
    // The order matters at the end: the checks after the loop take the current weapon to be the
    // minigun, so it must stay the last row. The pistol and the shotgun share the slot type
    // Additional, so the shotgun asks for a type that has already been served.
    const Case cases[] = {
        {content::kBatTemplate, SlotType::Melee, false},
        {content::kPistolTemplate, SlotType::Additional, true},
        {content::kShotgunTemplate, SlotType::Additional, true},
        {content::kLaserTemplate, SlotType::Main, true},
        {content::kMinigunTemplate, SlotType::Heavy, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const auto item = Item(c.name, id++);
        // The slot type is worked out from the template's weapon, before anything is equipped.
        EXPECT_EQ(Controller::GetTargetSlot(*item->Weapon), c.slot);
        const int slot = controller->WeaponSet.FirstSlotOfType(c.slot);
        // A negative index ends the test here, before it can reach EquipWeapon and ChooseSlot.
        ASSERT_GE(slot, 0);
        controller->EquipWeapon(*item, slot, true);
        controller->ChooseSlot(slot);
        const Ref<Game::Weapons::Weapon> weapon = controller->CurrentWeapon();
        ASSERT_TRUE(weapon);
        // Held in the right hand.
        const Ref<engine::Transform> hold = weapon->transform().parent();
        ASSERT_TRUE(hold);
        EXPECT_EQ(hold->gameObject().name(), "WeaponHold");
        ASSERT_TRUE(hold->parent());
        EXPECT_EQ(hold->parent()->gameObject().name(), "hand.R");
        // The names alone would also match another body's hand; this ties the hand to this
        // humanoid.
        EXPECT_TRUE(hold->IsChildOf(human->transform()));
        EXPECT_EQ(weapon->WeaponOwner(), Ref<HitEntity>(human));
        EXPECT_GT(weapon->Damage, 0.0f);
        EXPECT_TRUE(weapon->SoundAttack);
        if (c.ranged) {
            const Ref<Ranged> gun = weapon.As<Ranged>();
            ASSERT_TRUE(gun);
            EXPECT_TRUE(gun->Muzzle);
            // The gun comes loaded, with no reload needed before its first shot.
            EXPECT_GT(gun->AmmoInCartridgeCount(), 0);
        } else {
            EXPECT_EQ(weapon->Archetype, Game::Weapons::WeaponArchetype::Melee);
        }
    }
    const auto minigun =
        controller->CurrentWeapon()->gameObject().GetComponent<Game::Weapons::MinigunRangedWeapon>();
    ASSERT_TRUE(minigun);
    // A big gun shows its models only while it is used.
    ASSERT_EQ(minigun->WeaponObjects.size(), 3u);
    // Comparing addresses shows that the first model hangs directly under the gun's own object.
    EXPECT_EQ(&minigun->WeaponObjects[0]->transform().parent()->gameObject(), &minigun->gameObject());
    // After 1.2 s without use the model is hidden. Asking for the attack state then counts as use,
    // so the call matters for its effect and its result is dropped; one step later the model is
    // back.
    engine.RunFor(1.2f);
    EXPECT_FALSE(minigun->WeaponObjects[0]->activeSelf());
    minigun->GetRangedAttackState();
    engine.Step();
    EXPECT_TRUE(minigun->WeaponObjects[0]->activeSelf());
}

// The punch is taken from the fists' own animation list, and its trigger's position decides where
// the target goes, so the test does not depend on the humanoid's measurements.
TEST_F(WeaponTemplates, TheFistsPunchWithTheHumanoidsHand) {
    const auto human = AddHumanoid("Fighter", Vector3::zero(), Faction::Gang);
    const auto controller = content::ArmHumanoid(human->gameObject());
    const Ref<Melee> fists = controller->CurrentWeapon().As<Melee>();
    ASSERT_TRUE(fists);
    ASSERT_EQ(fists->MeleeAnimations.size(), 4u);
    const auto& punch = fists->MeleeAnimations[1];
    // Index 1 must be the right-hand punch, since the attack started below is PunchRight1 and the
    // box is placed at this entry's trigger.
    ASSERT_EQ(punch.AnimationState, Swing::PunchRight1);
    EXPECT_EQ(punch.DamageTrigger->transform().parent()->gameObject().name(), "hand.R");
    EXPECT_EQ(punch.DamageTrigger->Owner(), Ref<HitEntity>(human));

    const Ref<HitEntity> box = Target("Box", punch.DamageTrigger->transform().position(), Faction::Civilian,
                                      Vector3(0.3f, 0.3f, 0.3f));
    controller->MeleeWeaponAttack(static_cast<int32_t>(Swing::PunchRight1));
    // Running for the whole animation covers the moment of the blow wherever it lies. The loss
    // must equal Damage exactly, so a punch that struck the box twice would fail.
    engine.RunFor(punch.AnimationLength);
    EXPECT_FLOAT_EQ(box->Health.Max - box->Health.Current, fists->Damage);
}

// The game scene as it is registered with every template of its own.
class GameSceneWeapons : public game_test::SaveStoreFixture {
protected:
    GameSceneWeapons() {
        engine::Log::SetConsoleEnabled(false);
        // LoadScene finds the scene by name, so the scenes have to be registered first.
        content::RegisterScenes();
    }
};

TEST_F(GameSceneWeapons, TheGameSceneHasTheTargetsTheShotVisualsAndASlotButtonForEachSlot) {
    engine::SceneManager::LoadScene("Game");
    engine.RunFrames(3);
    const Ref<GameObject> humanoid = GameObject::Find("TargetHumanoid");
    ASSERT_TRUE(humanoid);
    EXPECT_TRUE(humanoid->GetComponent<Game::Character::CharacterController::Human>());
    EXPECT_NEAR(humanoid->transform().position().z, 20.0f, 0.1f);
    const Ref<GameObject> box = GameObject::Find("TargetBox");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->GetComponent<HitEntity>());
    EXPECT_NEAR(box->transform().position().x, 3.0f, 0.01f);

    WeaponManager* manager = WeaponManager::Instance();
    // Instance() gives a pointer here, so it is checked before the fields behind it are read.
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->FlashLight);
    EXPECT_TRUE(manager->GunShotSfx);
    const Ref<GameObject> game = GameObject::Find("UI/Canvas/Game");
    ASSERT_TRUE(game);
    // Hidden until the player opens it.
    const Ref<engine::Transform> row = game->transform().Find("WeaponChoice/ChooseWeapon");
    ASSERT_TRUE(row);
    const Ref<GameObject> panel = engine::MakeRef(row->gameObject());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(manager->chooseWeaponPanel, panel);
    const auto& body = Game::Character::CharacterController::PlayerManager::Instance().Player;
    ASSERT_TRUE(body);
    // The argument true takes in inactive children, which is needed because the panel is still
    // closed.
    EXPECT_EQ(panel->GetComponentsInChildren<Game::Weapons::UIWeaponHelper>(true).size(),
              body->WeaponController()->WeaponSet.Slots.size())
        << "a button for each of the player's slots";
    // The comparison above would also hold for two empty lists; the fixed number rules that out.
    EXPECT_EQ(body->WeaponController()->WeaponSet.Slots.size(), 11u);
    // Opened before any player body is set up, every slot shows empty.
    panel->SetActive(true);
    // One frame lets the freshly opened panel and its buttons run once. What is checked is that
    // the panel stays open through it.
    engine.RunFrames(1);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
