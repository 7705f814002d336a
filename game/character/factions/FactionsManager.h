#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Slider.h"
#include "game/character/factions/Faction.h"
#include "game/character/factions/NpcRelations.h"
#include "game/character/factions/PlayerRelations.h"
#include "game/character/factions/Relations.h"
#include "game/core/scheduling/SlowUpdateProc.h"

class HitEntity;

// How the sides regard each other and the player's standing with each side. Attacks on people the police
// protect are crimes that lower the police standing and that of its friends; it recovers once the player
// has kept quiet for a while. The standings with the sides other than the police and civilians are stored
// from one game to the next.
class FactionsManager : public engine::Behaviour {
    ENGINE_COMPONENT(FactionsManager)

public:
    // Element i of the values belongs to element i of the factions.
    static constexpr std::string_view PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr std::string_view PlayerRelationsValuesArrayName = "PlayerRelationsValues";
    // Seconds without a crime before the police standing recovers.
    static constexpr float PolliceAttentionTime = 20.0f;
    // Police standing regained per second of recovery.
    static constexpr float PoliceRelationWarmingValue = 0.5f;

    FactionsManager() = default;
    // Designer values only: standings, victims and the throttle belong to the manager that made them.
    FactionsManager(const FactionsManager& other)
        : Behaviour(other),
          PlayerDefaultRelations(other.PlayerDefaultRelations),
          NpcRelationsList(other.NpcRelationsList),
          CopRelationSlider(other.CopRelationSlider),
          CopRelationSubSlider(other.CopRelationSubSlider) {}

    std::vector<PlayerRelations> PlayerDefaultRelations;
    // Grows with every pair looked up that it lacked.
    std::vector<NpcRelations> NpcRelationsList;
    // The police standing in whole steps of PlayerRelations::OneStarWeight.
    engine::Ref<engine::ui::Slider> CopRelationSlider;
    // The police standing within 0 to 10, the distance to hostility.
    engine::Ref<engine::ui::Slider> CopRelationSubSlider;

    // Throws "FactionsManager is not initialized" when none is registered.
    static FactionsManager& Instance();

    // How the entity's side regards the target's.
    Relations GetRelations(Faction entityFaction, Faction targetFaction);
    Relations GetPlayerRelations(Faction faction);
    // The table's relation, in either order; a pair it lacks is added as Neutral. A side regards itself
    // as a friend only through a pair of its own.
    Relations GetNpcRelations(Faction firstFac, Faction secondFac);
    float GetPlayerRelationsValue(Faction faction);
    // The standing in units of the friendly threshold.
    float GetPlayerRelationNormalized(Faction faction);
    void ChangePlayerRelations(Faction faction, float value);
    void ChangePlayerRelations(Faction faction, Relations newRelations);
    // Once per pair of the table that makes a side a friend of `rootFaction`.
    void ChangeFriendlyFactionsRelation(Faction rootFaction, float amount);
    void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations);
    void CommitedACrime();
    // A victim counts as a crime once per life: it is forgotten when it goes back to its pool.
    void PlayerAttackHuman(const engine::Ref<HitEntity>& victim);
    void SavePlayerRelations() const;
    static void ClearPlayerRelations();
    // A side without an entry gets one at 0.
    PlayerRelations& FindPlayerRelations(Faction faction);
    // Both sliders clamp what they are given to their ranges.
    void UpdateCopRelationSlider();

    const std::vector<PlayerRelations>& playerRelationsList() const { return relations; }
    float lastCrimeTime() const { return lastCrime; }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // Standings that are never stored or loaded: they start from the defaults in every game.
    static constexpr std::array<Faction, 2> ignoredFactionsToSave{Faction::Police, Faction::Civilian};

    static bool IgnoredToSave(Faction faction);
    static void ResetStatics();

    template <class Change>
    void ForEachFriendOf(Faction rootFaction, const Change& change);
    void SlowUpdate();
    void LoadPlayerRelations();
    void LoadDefaultFactionsValues();
    void SetUpSliders();

    static engine::Ref<FactionsManager> s_instance;
    static const engine::StaticResetRegistrar s_reset;

    std::vector<PlayerRelations> relations;
    std::vector<engine::Ref<HitEntity>> victimsList;
    std::optional<Game::GlobalComponent::SlowUpdateProc> slowUpdateProc;
    float lastCrime = 0.0f;
};
