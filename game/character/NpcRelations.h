#pragma once

#include "game/character/Faction.h"
#include "game/character/Relations.h"

// How two sides regard each other, in both orders.
struct NpcRelations {
    Faction FirstFaction = Faction::NoneFaction;
    Faction SecondFaction = Faction::NoneFaction;
    Relations TheirRelations = Relations::Neutral;
};
