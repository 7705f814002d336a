/*
 * Checks how superpowers are put into slots, taken out, stored and loaded again. The manager's
 * slots are static, one array for active and one for passive superpowers, and the saved loadout
 * mirrors them as text. The fixture builds a small catalogue whose abilities write to a shared log
 * when switched, so a test can compare the order of switching as well as the stored text. Loading
 * goes the other way: identifiers in the loadout are looked up in the catalogue and put into the
 * slots.
 */
#include "game/character/superpowers/PlayerAbilityManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/save/BaseProfile.h"
#include "game/progression/items/GameItemAbility.h"
#include "game/progression/items/ItemsManager.h"
#include "game/progression/shop/PlayerStoreProfile.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace game_test {

// A superpower that writes down what switched it.
class RecordedAbility : public Game::Items::GameItemAbility {
    ENGINE_COMPONENT(RecordedAbility)

public:
    void Enable() override { log->push_back("+" + std::to_string(ID)); }
    void Disable() override { log->push_back("-" + std::to_string(ID)); }

    // Has to point at a log before the ability is switched, because Enable() and Disable() write
    // through it.
    std::vector<std::string>* log = nullptr;
};

namespace {

using engine::GameObject;
using engine::Ref;
using Game::Character::Superpowers::PlayerAbilityManager;
using Profile = Game::Shop::PlayerStoreProfile;

// A catalogue of active superpowers 1 to 3, passive ones 11 and 12, and a skin.
class PlayerAbilityManagerTest : public SaveStoreFixture {
protected:
    PlayerAbilityManagerTest() {
        catalogue = GameObject::Create("Items");
        // The catalogue stays inactive while it is filled and is switched on last, once the
        // identifiers and log pointers are set and the items manager has been added.
        catalogue->SetActive(false);
        for (const int id : {1, 2, 3})
            Add(id, true);
        for (const int id : {11, 12})
            Add(id, false);
        skin = GameObject::Create("Skin", engine::MakeRef(catalogue->transform()))->AddComponent<GameItemSkin>();
        skin->ID = 50;
        catalogue->AddComponent<Game::Items::ItemsManager>();
        catalogue->SetActive(true);
    }

    void Add(int id, bool active) {
        const auto object = GameObject::Create("Ability", engine::MakeRef(catalogue->transform()));
        const auto ability = object->AddComponent<RecordedAbility>();
        ability->ID = id;
        ability->IsActive = active;
        ability->log = &log;
        items[id] = ability;
    }

    static std::string Stored() { return BaseProfile::ResolveValue<std::string>(Profile::loadoutSavingKey, ""); }

    Ref<GameObject> catalogue;
    std::map<int, Ref<RecordedAbility>> items;
    Ref<GameItemSkin> skin;
    std::vector<std::string> log;
};

TEST_F(PlayerAbilityManagerTest, EquippingIntoAnOccupiedSlotSwitchesTheOldOffFirstAndStoresBothArrays) {
    EXPECT_TRUE(PlayerAbilityManager::AddAbility(items[1], 0));
    EXPECT_TRUE(PlayerAbilityManager::AddAbility(items[11], 4));
    EXPECT_TRUE(PlayerAbilityManager::AddAbility(items[2], 0));
    EXPECT_EQ(log, (std::vector<std::string>{"+1", "+11", "-1", "+2"}));
    // Three active slots, then five passive ones, with 0 for an empty slot. Item 2 has replaced
    // item 1 in active slot 0, and item 11 sits in the last passive slot, so its index of 4 counts
    // within its own array.
    EXPECT_EQ(Stored(), "ActiveSuperpowers:2;0;0,PasiveSuperpowers:0;0;0;0;11");
    EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(items[11]), 4);
    EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(items[1]));
}

TEST_F(PlayerAbilityManagerTest, ASlotOutsideTheKindsSlotsIsRefusedWithNothingChanged) {
    struct Case {
        int id;
        int slot;
    };
    // One slot below the range, then one past the last for each kind: active slots run from 0 to
    // 2, passive ones from 0 to 4.
    for (const Case c : {Case{1, -1}, Case{1, 3}, Case{11, 5}}) {
        SCOPED_TRACE(c.slot);
        EXPECT_FALSE(PlayerAbilityManager::AddAbility(items[c.id], c.slot));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(PlayerAbilityManager::AddAbility(items[11], 4)) << "a passive superpower's last slot";
}

TEST_F(PlayerAbilityManagerTest, UnequippingEmptiesOnlyTheFirstSlotThatHoldsTheItemAndStoresEvenWhenItHoldsNone) {
    PlayerAbilityManager::AddAbility(items[1], 0);
    PlayerAbilityManager::AddAbility(items[1], 2);
    PlayerAbilityManager::RemoveAbility(items[1]);
    // Item 1 was in slots 0 and 2; one removal empties slot 0 and leaves the other.
    EXPECT_EQ(Stored(), "ActiveSuperpowers:0;0;1,PasiveSuperpowers:0;0;0;0;0");
    // With the stored value cleared, the text can come back only if removing item 3, which is in
    // no slot, writes the loadout again.
    BaseProfile::ClearValue(Profile::loadoutSavingKey);
    PlayerAbilityManager::RemoveAbility(items[3]);
    EXPECT_EQ(Stored(), "ActiveSuperpowers:0;0;1,PasiveSuperpowers:0;0;0;0;0");
}

TEST_F(PlayerAbilityManagerTest, ASkinStaysWhileAnotherEquippedSuperpowerComesWithIt) {
    items[1]->RelatedSkins = {skin};
    items[11]->RelatedSkins = {skin};
    PlayerAbilityManager::AddAbility(items[1], 0);
    EXPECT_TRUE(PlayerAbilityManager::SkinCanBeRemoved(skin, items[1])) << "only the ability itself needs it";
    // Item 11 goes into the passive array, so the check has to look beyond the array that holds
    // item 1.
    PlayerAbilityManager::AddAbility(items[11], 0);
    EXPECT_FALSE(PlayerAbilityManager::SkinCanBeRemoved(skin, items[1]));
}

TEST_F(PlayerAbilityManagerTest, LoadingTakesEachStoredItemAndEmptiesSlotsStoredAsNothing) {
    PlayerAbilityManager::AddAbility(items[1], 0);
    PlayerAbilityManager::AddAbility(items[2], 1);
    PlayerAbilityManager::AddAbility(items[12], 0);
    // The slots hold 1 and 2 (active) and 12 (passive) at this point. Loading must therefore
    // replace 1 with 3, empty the slot of 2, and move 12 from passive slot 0 to slot 4.
    Profile::CurrentLoadout.ActiveSuperpowers = {3, 0, 999};
    Profile::CurrentLoadout.PasiveSuperpowers = {0, 50, 0, 0, 12};
    PlayerAbilityManager::LoadAbilities();
    EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[0], Ref<Game::Items::GameItemAbility>(items[3]));
    EXPECT_FALSE(PlayerAbilityManager::ActiveAbilities[1]) << "a stored 0 empties the slot";
    EXPECT_FALSE(PlayerAbilityManager::ActiveAbilities[2]) << "an identifier the catalogue does not know";
    EXPECT_FALSE(PlayerAbilityManager::PasiveAbilities[0]);
    EXPECT_FALSE(PlayerAbilityManager::PasiveAbilities[1]) << "the skin: an item that is no superpower";
    EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[4], Ref<Game::Items::GameItemAbility>(items[12]));
    // Drops the entries written so far, so that what follows shows just the enabling: active slots
    // before passive ones, with the empty ones skipped.
    log.clear();
    PlayerAbilityManager::EnableEbilities();
    EXPECT_EQ(log, (std::vector<std::string>{"+3", "+12"}));
}

TEST_F(PlayerAbilityManagerTest, AfterTheNewGamesResetTheOldSuperpowersDoNotComeBack) {
    PlayerAbilityManager::AddAbility(items[1], 0);
    PlayerAbilityManager::AddAbility(items[11], 2);
    // The slots were filled first because a manager that was empty from the start would pass the
    // checks below without proving anything.
    Profile::ClearLoadout();
    PlayerAbilityManager::LoadAbilities();
    for (const auto& slot : PlayerAbilityManager::ActiveAbilities)
        EXPECT_FALSE(slot);
    for (const auto& slot : PlayerAbilityManager::PasiveAbilities)
        EXPECT_FALSE(slot);
}

}  // namespace
}  // namespace game_test
