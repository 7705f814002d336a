#pragma once

#include <string_view>

// The sides' relations and the player's standing with each side. So far only the stored standings'
// names and their clearing.
class FactionsManager {
public:
    // Element i of the values belongs to element i of the factions.
    static constexpr std::string_view PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr std::string_view PlayerRelationsValuesArrayName = "PlayerRelationsValues";

    static void ClearPlayerRelations();
};
