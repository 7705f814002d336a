/*
 * Checks how the faction manager answers who is friend or foe, and how the player's standing with
 * each faction changes, recovers, is saved and is shown. The fixture builds a manager over one
 * small relation table, and most tests drive it through attacks, direct changes or simulated time
 * and then read standings back. Standings are floats where -10 or less is Hostile and 10 or more
 * is Friendly. The persistence tests depend on order: save, destroy the old manager, restart, then
 * build the next one, which reads the stored arrays.
 */
#include "game/character/factions/FactionsManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Slider.h"
#include "game/core/save/BaseProfile.h"
#include "game/core/pool/PoolManager.h"
#include "tests/game/character/damage/DamageFixture.h"
#include "tests/game/core/save/StoreCommits.h"

namespace {

using engine::Ref;
using game_test::TracedBody;

// Not zero, so a standing put back to its default can be told from one that was merely cleared.
constexpr float kCivilianDefault = 3.0f;

// The fixture has the same name as the class it tests and hides it within this namespace, which is
// why the manager itself is written ::FactionsManager throughout.
class FactionsManager : public game_test::DamageFixture {
protected:
    // Each pair is listed in one direction and holds for both: Civilian to Police also answers
    // Police to Civilian.
    static std::vector<NpcRelations> Table() {
        return {
            {Faction::Civilian, Faction::Police, Relations::Friendly},
            {Faction::Police, Faction::Military, Relations::Friendly},
            {Faction::Gang, Faction::Police, Relations::Hostile},
        };
    }
    // Factions without a default here, such as Gang and Military, start at 0, so a change made to
    // them can be read back as the standing itself.
    static Ref<::FactionsManager> Make(float policeDefault = 0.0f) {
        return MakeFactions(Table(),
                            {{Faction::Police, policeDefault}, {Faction::Civilian, kCivilianDefault}});
    }
    // A manager of the next game scene, after the process was restarted.
    Ref<::FactionsManager> Reload(const Ref<::FactionsManager>& old, float policeDefault = 0.0f) {
        // The old manager goes first, so what the new one knows can come from the stored profile
        // but not from a live predecessor.
        engine::Object::DestroyImmediate(Ref<engine::Object>(old->gameObject()));
        Restart();
        return Make(policeDefault);
    }
};

TEST_F(FactionsManager, RelationsFollowTheFirstRuleThatApplies) {
    const auto factions = Make();
    // These standings sit on and just inside the thresholds: -10 is already Hostile, -9.5 is still
    // Neutral, and 10 is already Friendly.
    factions->ChangePlayerRelations(Faction::Gang, -10.0f);
    factions->ChangePlayerRelations(Faction::Mafia, -9.5f);
    factions->ChangePlayerRelations(Faction::Yakuza, 10.0f);
    struct Case {
        Faction entity;
        Faction target;
        Relations expected;
    };
    // Order matters at the end: the Rednecks and Mafia pair is missing from the table and comes
    // last, so its remembered entry is the one at the back of the list. The Bot rows show that a
    // relation need not be mutual: Bot is Hostile to NoneFaction, which is Neutral in return.
    const Case cases[] = {
        {Faction::Bot, Faction::Bot, Relations::Hostile},
        {Faction::Bot, Faction::NoneFaction, Relations::Hostile},
        {Faction::NoneFaction, Faction::Bot, Relations::Neutral},
        {Faction::Gang, Faction::NoneFaction, Relations::Neutral},
        {Faction::Police, Faction::Police, Relations::Friendly},
        {Faction::Player, Faction::Gang, Relations::Hostile},
        {Faction::Gang, Faction::Player, Relations::Hostile},
        {Faction::Player, Faction::Mafia, Relations::Neutral},
        {Faction::Yakuza, Faction::Player, Relations::Friendly},
        {Faction::Police, Faction::Civilian, Relations::Friendly},
        {Faction::Police, Faction::Gang, Relations::Hostile},
        {Faction::Rednecks, Faction::Mafia, Relations::Neutral},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(factions->GetRelations(c.entity, c.target), c.expected)
            << static_cast<int>(c.entity) << " to " << static_cast<int>(c.target);
    }
    // A pair the table lacked is remembered as Neutral; a side is no friend of itself without its own pair.
    EXPECT_EQ(factions->NpcRelationsList.back().FirstFaction, Faction::Rednecks);
    // Asked after the check of the last entry, because this lookup misses the table too and could
    // add an entry of its own.
    EXPECT_EQ(factions->GetNpcRelations(Faction::Police, Faction::Police), Relations::Neutral);
}

TEST_F(FactionsManager, AStandingIsSetToTheThresholdOfARelation) {
    // Starts at 4, which is none of the expected values, and Neutral comes last so that 0 is
    // reached from 10.
    PlayerRelations standing(Faction::Gang, 4.0f);
    for (const auto& [relations, value] :
         {std::pair{Relations::Hostile, -10.0f}, std::pair{Relations::Friendly, 10.0f},
          std::pair{Relations::Neutral, 0.0f}}) {
        standing.SetCurrentRelations(relations);
        EXPECT_FLOAT_EQ(standing.RelationValue, value);
        EXPECT_EQ(standing.CurrentRelations(), relations);
    }
}

TEST_F(FactionsManager, AttackingAPoliceFriendCostsThePoliceAndItsFriendsOnePointPerLife) {
    const auto factions = Make();
    engine::Templates::Register("Pedestrian", [] {
        const auto object = engine::GameObject::Create("Pedestrian");
        object->AddComponent<TracedBody>()->Faction = Faction::Civilian;
        return object;
    });
    auto& pool = Game::GlobalComponent::PoolManager::Instance();
    const auto pedestrian = pool.GetFromPool<TracedBody>(engine::Templates::Get("Pedestrian"));
    // Three hits in one life cost a single point. Police, Military and Civilian each lose 1, so
    // Civilian goes from 3 to 2.
    for (int hit = 0; hit < 3; ++hit)
        factions->PlayerAttackHuman(pedestrian);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -1.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Military), -1.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), kCivilianDefault - 1.0f);

    // Going back to the pool ends the body's life. The same object must come out again, or the
    // second point could be put down to a different body.
    pool.ReturnToPool(pedestrian);
    const auto again = pool.GetFromPool<TracedBody>(engine::Templates::Get("Pedestrian"));
    ASSERT_EQ(again, pedestrian);
    factions->PlayerAttackHuman(again);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -2.0f);

    // An unpooled body counts once per scene; a side the police do not befriend is no crime.
    const auto passer = MakeBody("Passer", Faction::Civilian);
    factions->PlayerAttackHuman(passer);
    factions->PlayerAttackHuman(passer);
    factions->PlayerAttackHuman(MakeBody("Thug", Faction::Gang));
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -3.0f);
}

TEST_F(FactionsManager, ThePoliceStandingRecoversAfterTwentyQuietSecondsUpToZero) {
    const auto factions = Make(-3.0f);
    // Just short of the 20 seconds nothing has moved. One second later a step of 0.5 has been
    // given, to the police and to their friend Military alike.
    engine.RunFor(19.9f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -3.0f);
    engine.RunFor(1.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -2.5f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Military), 0.5f);
    // From -2.5, five more steps of 0.5 reach 0; the further wait after that shows that recovery
    // does not carry the police above it.
    engine.RunFor(5.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0.0f);
    engine.RunFor(5.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), 0.0f);
}

TEST_F(FactionsManager, ACrimeAgainstHostilePoliceOnlyRestartsTheQuietTime) {
    const auto factions = Make(-12.0f);
    engine.RunFor(15.0f);
    factions->CommitedACrime();
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -12.0f);
    // 34 seconds after the start but 19 after the crime, so a quiet time still counted from the
    // start would already have raised the standing. Two more seconds pass the 20.
    engine.RunFor(19.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -12.0f);
    engine.RunFor(2.0f);
    EXPECT_GT(factions->GetPlayerRelationsValue(Faction::Police), -12.0f);
}

TEST_F(FactionsManager, StandingsOtherThanPoliceAndCiviliansSurviveARestartAndTheSoftReset) {
    auto factions = Make();
    factions->ChangePlayerRelations(Faction::Gang, 5.0f);
    // Far from both the old default of 0 and the next one of -1, so a police standing wrongly
    // restored would show. Civilian likewise stands at 7 before the restart and must be back at 3.
    factions->ChangePlayerRelations(Faction::Police, -20.0f);
    factions->ChangePlayerRelations(Faction::Civilian, 4.0f);
    factions->SavePlayerRelations();

    factions = Reload(factions, -1.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), 5.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -1.0f);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Civilian), kCivilianDefault);

    // The second reload must find Gang at 0, so destroying the old manager, which still holds 5,
    // must not write its standings back.
    BaseProfile::ClearBaseProfileWithoutSystemSettingsAndXP();
    factions = Reload(factions);
    EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), 0.0f);
}

// A kill between the two arrays would pair the new factions with the old standings.
TEST_F(FactionsManager, TheFactionsAndTheirStandingsReachTheDiskInOneCommit) {
    const auto factions = Make();
    factions->ChangePlayerRelations(Faction::Gang, 5.0f);
    factions->ChangePlayerRelations(Faction::Mafia, -3.0f);
    // The counter is read before and after, since earlier work may have committed too. Writing
    // each array with its own commit would give 2.
    const int before = game_test::StoreCommits();
    factions->SavePlayerRelations();
    EXPECT_EQ(game_test::StoreCommits() - before, 1);
    EXPECT_FALSE(engine::Preferences::Store().HasUnsavedChanges());
}

TEST_F(FactionsManager, StoredArraysAreReadPairwiseUpToTheShorterOne) {
    struct Case {
        const char* name;
        std::vector<int32_t> factions;
        std::vector<float> values;
        float expectedGang;
        float expectedMafia;
    };
    // The numbers are factions as stored: 3 is Gang, 4 Police, 7 Mafia. In the last case 7 pairs
    // with 2, and the 9 has no faction and is dropped.
    const Case cases[] = {
        {"police entries are skipped", {3, 4}, {5.0f, -20.0f}, 5.0f, 0.0f},
        {"values short of the factions", {3, 7}, {5.0f}, 5.0f, 0.0f},
        {"factions short of the values", {7}, {2.0f, 9.0f}, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseProfile::StoreArray(c.factions, ::FactionsManager::PlayerRelationsFactionsArrayName);
        BaseProfile::StoreArray(c.values, ::FactionsManager::PlayerRelationsValuesArrayName);
        const auto factions = Make(-1.0f);
        EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Gang), c.expectedGang);
        EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Mafia), c.expectedMafia);
        EXPECT_FLOAT_EQ(factions->GetPlayerRelationsValue(Faction::Police), -1.0f);
        // Each case removes its manager, so the next one loads its own arrays with no earlier
        // manager alive.
        engine::Object::DestroyImmediate(Ref<engine::Object>(factions->gameObject()));
    }
}

TEST_F(FactionsManager, TheSlidersShowThePoliceStandingClampedToTheirRanges) {
    using engine::ui::DefaultControls;
    const auto canvas = engine::MakeRef(DefaultControls::CreateCanvas()->transform());
    const auto object = engine::GameObject::Create("Factions");
    // Kept inactive while the sliders are assigned, so that both are in place when activation
    // starts the manager.
    object->SetActive(false);
    const auto factions = object->AddComponent<::FactionsManager>();
    factions->CopRelationSlider = DefaultControls::CreateSlider(canvas, "Stars");
    factions->CopRelationSubSlider = DefaultControls::CreateSlider(canvas, "Standing");
    object->SetActive(true);
    EXPECT_FLOAT_EQ(factions->CopRelationSubSlider->maxValue(), 10.0f);

    // The fine slider shows the size of the standing without its sign, up to 10: -3 gives 3 and
    // -1999 gives 10.
    struct Case {
        float standing;
        float expectedStars;
        float expectedSub;
    };
    // The coarse slider's range of 0.005 is full from the first whole step on.
    const Case cases[] = {
        {-3.0f, 0.0f, 3.0f}, {-1999.0f, 0.0f, 10.0f}, {-4500.0f, 0.005f, 10.0f}, {6.0f, 0.0f, 6.0f}};
    for (const Case& c : cases) {
        // Puts the standing back to 0 first, because the next call adds to it. Without this, 6
        // would be added to what -4500 left behind.
        factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
        factions->ChangePlayerRelations(Faction::Police, c.standing);
        EXPECT_FLOAT_EQ(factions->CopRelationSlider->value(), c.expectedStars) << c.standing;
        EXPECT_FLOAT_EQ(factions->CopRelationSubSlider->value(), c.expectedSub) << c.standing;
    }
}

// Relies on a fresh fixture in which no manager has been made yet; once one exists, Instance
// returns that very object, not a copy.
TEST_F(FactionsManager, AskingBeforeOneIsRegisteredThrows) {
    EXPECT_THROW(::FactionsManager::Instance(), std::runtime_error);
    const auto factions = Make();
    EXPECT_EQ(&::FactionsManager::Instance(), &*factions);
}

}  // namespace
