// Kill combos: what counts, for how long, per weapon, and the meter the listeners fill.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/vehicles/VehicleStatus.h"
#include "tests/game/weapons/combos/ComboFixture.h"

namespace {

using engine::Ref;

class ComboManager : public game_test::ComboFixture {
protected:
    // Both events are recorded from the start of a test. The weapon event adds to two lists at
    // once, so the same index in weapon and weaponNames belongs to the same kill.
    ComboManager() {
        combos->OverallComboEvent.Add([this](const ::ComboManager::ComboInfo& info) {
            overall.push_back(info.ComboMultiplier);
        });
        combos->WeaponComboEvent.Add([this](const ::ComboManager::ComboInfo& info) {
            weapon.push_back(info.ComboMultiplier);
            weaponNames.push_back(info.WeaponNameInList);
        });
    }

    std::vector<int32_t> overall;
    std::vector<int32_t> weapon;
    std::vector<WeaponNameList> weaponNames;
};

// Each kill restarts the 3 s window: the rows span 7.9 s in all, yet the overall count reaches 5
// because no single gap exceeds 3 s. The weapon count starts again at 1 whenever the credited
// weapon changes, so the last fist kill gives 1 and not 3.
TEST_F(ComboManager, KillsInsideTheWindowCountOverallAndPerWeaponAndTheWindowEndsBoth) {
    struct Case {
        float after;  // seconds after the previous kill
        WeaponNameList ability;
        int32_t overall;
        int32_t weapon;
        WeaponNameList credited;
    };
    const Case cases[] = {
        {0.5f, WeaponNameList::None, 1, 1, WeaponNameList::Fists},
        {1.0f, WeaponNameList::None, 2, 2, WeaponNameList::Fists},
        {2.5f, WeaponNameList::SuperKick, 3, 1, WeaponNameList::SuperKick},
        {1.0f, WeaponNameList::SuperKick, 4, 2, WeaponNameList::SuperKick},
        {2.9f, WeaponNameList::None, 5, 1, WeaponNameList::Fists},
    };
    for (const Case& c : cases) {
        engine.RunFor(c.after);
        Kill(c.ability);
        // Calling back() on an empty vector is undefined, so a missing event must stop the test
        // here.
        ASSERT_FALSE(overall.empty());
        // The expected overall count rises by one per row and so doubles as the row's label in a
        // failure message.
        EXPECT_EQ(overall.back(), c.overall) << c.overall;
        EXPECT_EQ(weapon.back(), c.weapon) << c.overall;
        EXPECT_EQ(weaponNames.back(), c.credited) << c.overall;
    }
    EXPECT_NEAR(combos->TimeLeft(), 3.0f, 0.05f);
    engine.RunFor(3.2f);
    EXPECT_EQ(combos->OverallComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(combos->WeaponComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(combos->WeaponComboInfo().WeaponNameInList, WeaponNameList::None);
    Kill();
    EXPECT_EQ(overall.back(), 1) << "a new combo starts at 1";
}

TEST_F(ComboManager, AKillAfterTheWindowBeforeTheFramesResetCountsNothingButTheNextOneCountsAgain) {
    Kill();
    Kill();
    // The frame's reset does not come: the window runs out between two kills of one frame.
    combos->SetEnabled(false);
    engine.RunFor(3.5f);
    // Comes 3.5 s after the last kill, outside the window. It leaves the counts at 2 and the
    // credited weapon unchanged, but it opens a new window, so the kill right after it counts:
    // overall goes to 3, and the switch from fists to kick sets the weapon count to 1.
    Kill(WeaponNameList::SuperKick);
    ASSERT_EQ(overall.size(), 3u) << "the callbacks are raised all the same";
    EXPECT_EQ(overall.back(), 2) << "with the old records";
    EXPECT_EQ(weapon.back(), 2);
    Kill(WeaponNameList::SuperKick);
    EXPECT_EQ(overall.back(), 3) << "the overall count goes on from what it kept";
    EXPECT_EQ(weapon.back(), 1) << "the weapon count restarts";
}

TEST_F(ComboManager, VehiclesNeverCountAndKillsFromAVehicleRaiseOnlyTheOverallCombo) {
    const auto wreck = engine::GameObject::Create("Car")->AddComponent<Game::Vehicle::VehicleStatus>();
    // The kill event is raised by hand, so no vehicle has to be destroyed for it.
    EntityManager::Instance().PlayerKillEvent(wreck);
    EXPECT_TRUE(overall.empty());
    EXPECT_EQ(combos->OverallComboInfo().ComboMultiplier, 0);
    interactions->inVehicle = true;
    Kill();
    EXPECT_EQ(overall.size(), 1u);
    EXPECT_TRUE(weapon.empty());
}

TEST_F(ComboManager, ThePlayersDeathEndsBothCombosAndHidesTheMeter) {
    Kill();
    Kill();
    combos->UpdateComboMeter(2, "Fists", false);
    EXPECT_EQ(MeterText(), "X2 COMBO with Fists");
    // The death is reported directly to the manager; no time passes, so the combos end by the
    // death and not by their window.
    deaths->PlayerDiedEvent(engine::Time::time());
    EXPECT_FALSE(combos->MeterShown());
    EXPECT_EQ(combos->OverallComboInfo().ComboMultiplier, 0);
    EXPECT_EQ(combos->OverallComboInfo().WeaponNameInList, WeaponNameList::None);
    EXPECT_EQ(combos->WeaponComboInfo().ComboMultiplier, 0);
    Kill();
    EXPECT_EQ(weapon.back(), 1);
}

TEST_F(ComboManager, TheMeterShowsTheCountIgnoresChangesWithinItsCooldownAndEmptiesWhenTheWindowRunsOut) {
    EXPECT_FALSE(combos->MeterShown()) << "hidden at start";
    // The kill opens the window that the bar and the final hiding depend on; the later meter
    // updates do not restart it.
    Kill();
    combos->UpdateComboMeter(3, "Bat", false);
    EXPECT_EQ(MeterText(), "X3 COMBO with Bat");
    combos->UpdateComboMeter(4, "Bat", false);
    EXPECT_EQ(MeterText(), "X3 COMBO with Bat") << "a change within 0.01 s is ignored";
    engine.RunFor(1.0f);
    // One of the 3 s is gone, so the bar stands at 2/3.
    EXPECT_NEAR(combos->ComboMeterSlider->value(), 2.0f / 3.0f, 0.02f) << "the bar shows the time left";
    combos->UpdateComboMeter(0, "", true);
    combos->UpdateComboMeter(5, "Bat", false);
    EXPECT_FALSE(combos->MeterShown()) << "a show in the frame of a turn-off is ignored";
    engine.Step();
    combos->UpdateComboMeter(5, "Bat", false);
    EXPECT_EQ(MeterText(), "X5 COMBO with Bat");
    // By now about 3.5 s have passed since the only kill, so the window has closed and taken the
    // meter with it.
    engine.RunFor(2.5f);
    EXPECT_FALSE(combos->MeterShown());
    EXPECT_EQ(combos->ComboMeterText->text(), "");
}

TEST_F(ComboManager, TheComputedWindowShares90SecondsAmongThePedestrians) {
    struct Case {
        int32_t pedestrians;
        float mult;
        float window;
    };
    // Five pedestrians give 90 / 5 = 18 s. Four with a factor of 1.5 would come to 33.75 exactly,
    // but the expected window is 33, so the fraction is dropped on the way. With no pedestrians
    // the window is 0 and nothing is divided by zero.
    for (const Case c : {Case{5, 1.0f, 18.0f}, Case{3, 1.0f, 30.0f}, Case{10, 1.0f, 9.0f}, Case{4, 1.5f, 33.0f},
                         Case{0, 1.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(::ComboManager::CalculateMaxTime(c.pedestrians, c.mult), c.window) << c.pedestrians;
    }
}

}  // namespace

namespace {

TEST_F(ComboManager, ABodyReusedAfterAnAbilityKillCreditsItsNextDeathToTheWeapon) {
    const auto victim = Kill(WeaponNameList::SuperKick);
    EXPECT_EQ(weaponNames.back(), WeaponNameList::SuperKick);
    // Back from its pool.
    victim->Initialization(true);
    EXPECT_EQ(victim->KilledByAbillity, WeaponNameList::None);
    // The same body is struck again directly, since Kill() would make a new one. An ability left
    // over from the first death would credit SuperKick once more; with None the kill goes to the
    // fists the player holds.
    victim->OnHit(DamageType::Instant, player, 1000.0f, engine::Vector3::zero(), engine::Vector3::forward(), 0.0f);
    EXPECT_EQ(weaponNames.back(), WeaponNameList::Fists);
}

}  // namespace
