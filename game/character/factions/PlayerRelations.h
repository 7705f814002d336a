#pragma once

#include "game/character/factions/Faction.h"
#include "game/character/factions/Relations.h"

// The player's standing with one side: an unbounded number read as a relation by two thresholds.
class PlayerRelations {
public:
    static constexpr float HostileRelationsTreshold = -10.0f;
    static constexpr float FriendlyRelationsTreshold = 10.0f;
    // Police standing per step of the coarse slider.
    static constexpr float OneStarWeight = 2000.0f;

    PlayerRelations() = default;
    PlayerRelations(Faction npcFaction, float relationValue)
        : NpcFaction(npcFaction), RelationValue(relationValue) {}

    ::Faction NpcFaction = ::Faction::NoneFaction;
    float RelationValue = 0.0f;

    Relations CurrentRelations() const;
    // Moves the value onto the relation's threshold (0 for Neutral).
    void SetCurrentRelations(Relations relations);
    void ChangeRelationValue(float value) { RelationValue += value; }
};
