/*
 * Checks when changes of the player's values reach the save store, and how those values are
 * limited, raised by a bonus, announced and reset. The fixture builds the manager, the tests
 * change values through it, and StoredValue reads the store directly, so the value in memory and
 * its stored copy can be told apart. Small rises of money wait in memory until a step is reached
 * or all values are saved, while falls are written at once. Rows in a case table mostly build on
 * the rows before them, so their order matters.
 */
#include "game/progression/values/PlayerInfoManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/save/BaseProfile.h"
#include "game/ui/screen/UIGame.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

using Game::Character::PlayerInfoType;
using Info = Game::Character::PlayerInfoManager;

class PlayerInfoManager : public game_test::SaveStoreFixture {
protected:
    PlayerInfoManager() { Make(); }
    // Returns the current instance, which is not the component just added when another manager
    // already lives. That is why the restart test destroys the old one before calling this again.
    static Info& Make() {
        engine::GameObject::Create("PlayerInfo")->AddComponent<Info>();
        return Info::Instance();
    }
    static int32_t StoredValue(PlayerInfoType type) {
        // The fallback of -1 tells a key without a value from a stored 0.
        return BaseProfile::ResolveValue<int32_t>(Info::SavedKey(type), -1);
    }
    void Load(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        engine.Step();
    }
};

TEST_F(PlayerInfoManager, ARiseIsStoredByTheSaveStepAndAFallAtOnce) {
    struct Case {
        PlayerInfoType type;
        int32_t change;
        int32_t expectedStored;
    };
    // One sequence from a fresh save: each row changes the value and reads the store.
    const Case cases[] = {
        {PlayerInfoType::Money, 999, 0},
        {PlayerInfoType::Money, 1, 1000},
        {PlayerInfoType::Money, 500, 1000},
        // Spent money is stored at once: a crash after a purchase must not refund it.
        {PlayerInfoType::Money, -1200, 300},
        {PlayerInfoType::Money, 999, 300},
        {PlayerInfoType::Money, 1, 1300},
        {PlayerInfoType::Experience, 1500, 1500},
        {PlayerInfoType::Gems, 1, 1},
        {PlayerInfoType::Gems, -1, 0},
        {PlayerInfoType::UpgradePoints, 2, 2},
        {PlayerInfoType::UpgradePoints, -1, 1},
    };
    // The unsaved gain of money has to reach 1000: 999 waits, 1 more stores 1000, and the next 500
    // stays in memory at 1500. The fall of 1200 stores 300 and starts a new count from there, so
    // 1299 waits and 1300 is stored. Gems and upgrade points are stored even for a change of 1.
    for (const Case& c : cases) {
        Info::Instance().ChangeInfoValue(c.type, c.change, false);
        EXPECT_EQ(StoredValue(c.type), c.expectedStored) << static_cast<int>(c.type) << " " << c.change;
    }
    // 1300 + 700 is below the next step, so the 2000 in the store comes from the call that saves
    // everything.
    Info::Instance().ChangeInfoValue(PlayerInfoType::Money, 700, false);
    Info::Instance().SaveAllInfoValues();
    EXPECT_EQ(StoredValue(PlayerInfoType::Money), 2000);
}

TEST_F(PlayerInfoManager, AFallAfterAStoreOfAllValuesIsStoredAtOnce) {
    struct Case {
        PlayerInfoType type;
        int32_t rise;
        int32_t valueAfterFall;
    };
    // A purchase after a pause, and a level-up's reset of the experience after a pause.
    const Case cases[] = {
        {PlayerInfoType::Money, 999, 499},
        {PlayerInfoType::Experience, 900, 0},
    };
    for (const Case& c : cases) {
        Info::Instance().ChangeInfoValue(c.type, c.rise, false);
        // This stores the rise first, so the fall starts from an amount with nothing unsaved.
        // Money then drops by 500, from 999 to 499, which a step of 1000 applied to falls as well
        // would hold back.
        Info::Instance().SaveAllInfoValues();
        Info::Instance().SetInfoValue(c.type, c.valueAfterFall);
        EXPECT_EQ(StoredValue(c.type), c.valueAfterFall) << static_cast<int>(c.type);
    }
}

TEST_F(PlayerInfoManager, StoredValuesAreReadBackAfterARestart) {
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {});
    Load("Game");
    Info::SetMoney(1234);
    Info::Instance().ChangeInfoValue(PlayerInfoType::Money, 500, false);
    Info::SetLevel(7);
    Info::Instance().ChangeInfoValue(PlayerInfoType::Gems, 40, false);
    // A fall from 40 to 15 lowers the gems but not the count of received ones, which must still
    // read 40 after the restart.
    Info::SetGems(15);
    // The last credit was below the step; the pause panel stores it.
    EXPECT_EQ(StoredValue(PlayerInfoType::Money), 1234);
    UIGame::OnPausePanelOpen.Invoke();

    // The live manager has to go before the restart; otherwise the checks below could read its
    // memory instead of the store.
    engine::Object::DestroyImmediate(engine::Ref<engine::Object>(Info::Instance().gameObject()));
    Restart();
    Make();
    EXPECT_EQ(Info::Money(), 1734);
    EXPECT_EQ(Info::Level(), 7);
    EXPECT_EQ(Info::Gems(), 15);
    EXPECT_EQ(Info::AllRecievedGems(), 40);
}

TEST_F(PlayerInfoManager, EachMomentThatMayEndTheGameStoresACreditBelowTheStep) {
    struct Case {
        const char* moment;
        std::function<void()> happen;
    };
    const Case cases[] = {
        {"the pause panel opens", [] { UIGame::OnPausePanelOpen.Invoke(); }},
        {"the application is paused", [this] { engine.SetApplicationPaused(true); }},
        {"the game scene unloads", [this] { Load("Other"); }},
        {"the application quits", [this] { engine.Quit(); }},
    };
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    int32_t money = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // An earlier row may have left the Game scene or paused the application, so both are put
        // back. The money is not: it adds up over the rows to 100, 200, 300 and 400.
        Load("Game");
        engine.SetApplicationPaused(false);
        // Small credits: all four stay below the step of 1,000 from the fresh save's 0.
        Info::Instance().ChangeInfoValue(PlayerInfoType::Money, 100, false);
        money += 100;
        // Without this check a credit stored too early would let the check after the moment pass
        // for the wrong reason.
        ASSERT_LT(StoredValue(PlayerInfoType::Money), money) << "below the step, not stored yet";
        c.happen();
        EXPECT_EQ(StoredValue(PlayerInfoType::Money), money);
    }
}

TEST_F(PlayerInfoManager, ChangesGetTheVipBonusWhenAskedAndStayWithinTheLimits) {
    Info::SetVipLevel(10);
    struct Case {
        PlayerInfoType type;
        int32_t amount;
        bool vip;
        int32_t expectedRise;
    };
    const Case cases[] = {
        {PlayerInfoType::Money, 1000, true, 2000},
        {PlayerInfoType::Experience, 100, true, 300},
        {PlayerInfoType::Money, 1000, false, 1000},
        {PlayerInfoType::Gems, 7, true, 7},
    };
    // At VIP level 10 money gains 100 percent, so 1000 becomes 2000, and experience gains 200
    // percent, so 100 becomes 300. Gems stay at 7 even when the bonus is asked for. The rise is
    // measured from the value before the change, because two rows add to the same money.
    for (const Case& c : cases) {
        const int32_t before = Info::Instance().GetInfoValue(c.type);
        Info::Instance().ChangeInfoValue(c.type, c.amount, c.vip);
        EXPECT_EQ(Info::Instance().GetInfoValue(c.type) - before, c.expectedRise) << static_cast<int>(c.type);
    }
    // The multiplier is a bonus in percent: 100 doubles the amount.
    EXPECT_FLOAT_EQ(Info::Instance().GetVipMult(PlayerInfoType::Money), 100.0f);

    Info::SetLevel(60);
    Info::SetVipLevel(-1);
    EXPECT_EQ(Info::Level(), 50);
    EXPECT_EQ(Info::VipLevel(), 0);
    // The rise starts 5 below the limit and must stop on it. The amount is close to the int32_t
    // maximum of 2,147,483,647, so with a large limit a plain 32-bit sum would overflow before it
    // could be clamped.
    Info::SetMoney(Info::MoneyMaxValue - 5);
    Info::Instance().ChangeInfoValue(PlayerInfoType::Money, 2'000'000'000, false);
    EXPECT_EQ(Info::Money(), Info::MoneyMaxValue);
}

TEST_F(PlayerInfoManager, ListenersHearEachChangeInOrderUntilTheirSceneUnloads) {
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("Menu", [](engine::Scene&) {});
    Load("Game");
    std::vector<int32_t> heard;
    Info::Instance().AddOnValueChangedEvent(PlayerInfoType::Gems,
                                            [&heard](int32_t value) { heard.push_back(value); });
    Info::Instance().ChangeInfoValue(PlayerInfoType::Gems, 5, false);
    Info::SetGems(2);
    // Listeners get the new value and not the difference: the fall from 5 to 2 is heard as 2.
    EXPECT_EQ(heard, (std::vector<int32_t>{5, 2}));
    // Received gems count only what came in.
    EXPECT_EQ(Info::AllRecievedGems(), 5);

    Load("Menu");
    // The rise from 2 to 7 comes after the listener's scene has gone, so nothing is added to
    // heard, yet the manager still counts 5 more received gems, 10 in all.
    Info::SetGems(7);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(Info::AllRecievedGems(), 10);
    EXPECT_EQ(StoredValue(PlayerInfoType::Gems), 7);
}

TEST_F(PlayerInfoManager, TheResetKeepsOnlyTheGemsEverReceived) {
    Info::SetAllRecievedGems(120);
    Info::SetMoney(5000);
    Info::SetLevel(7);
    // The count of received gems becomes the new amount of gems, so 120 comes back although no
    // gems were set before.
    Info::ClearPlayerInfo();
    EXPECT_EQ(Info::Gems(), 120);
    EXPECT_EQ(Info::Money(), 0);
    EXPECT_EQ(Info::Level(), 1);
    EXPECT_EQ(Info::AllRecievedGems(), 120);
}

TEST_F(PlayerInfoManager, StoredValuesAreClampedWhenLoadedAndASecondManagerGoes) {
    BaseProfile::StoreValue(int32_t{99}, Info::SavedKey(PlayerInfoType::LvL));
    BaseProfile::StoreValue(int32_t{4000}, Info::SavedKey(PlayerInfoType::Money));
    // The values above went into the store past the manager, so they count once it reads the store
    // again. Level 99 comes down to 50, while 4000 lies within the limits and passes unchanged.
    Info::Instance().InitInfoDictionary();
    EXPECT_EQ(Info::Level(), 50);
    EXPECT_EQ(Info::Money(), 4000);
    BaseProfile::StoreValue(std::numeric_limits<int32_t>::min(), Info::SavedKey(PlayerInfoType::LvL));
    BaseProfile::StoreValue(std::numeric_limits<int32_t>::min(), Info::SavedKey(PlayerInfoType::Money));
    BaseProfile::StoreValue(std::numeric_limits<int32_t>::max(), Info::SavedKey(PlayerInfoType::Experience));
    Info::Instance().InitInfoDictionary();
    EXPECT_EQ(Info::Level(), 1);
    EXPECT_EQ(Info::Money(), 0);
    EXPECT_EQ(Info::Experience(), Info::UniversalMaxValue);

    Info& first = Info::Instance();
    const auto second = engine::GameObject::Create("Second");
    second->AddComponent<Info>();
    // The surplus manager takes its whole object with it: after this frame the reference to the
    // destroyed object compares equal to nullptr.
    engine.Step();
    EXPECT_EQ(&Info::Instance(), &first);
    EXPECT_EQ(second, nullptr);
}

}  // namespace
