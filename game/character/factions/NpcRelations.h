#pragma once

#include "game/character/factions/Faction.h"
#include "game/character/factions/Relations.h"

// How two sides regard each other, in both orders.
struct NpcRelations {
    Faction FirstFaction = Faction::NoneFaction;
    Faction SecondFaction = Faction::NoneFaction;
    Relations TheirRelations = Relations::Neutral;
};
