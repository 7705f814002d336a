/*
 * Converts between the player's standing and a relation: -10 or less is Hostile, 10 or more
 * Friendly, and anything between Neutral.
 */
#include "game/character/factions/PlayerRelations.h"

Relations PlayerRelations::CurrentRelations() const {
    if (RelationValue <= HostileRelationsTreshold)
        return Relations::Hostile;
    if (RelationValue >= FriendlyRelationsTreshold)
        return Relations::Friendly;
    return Relations::Neutral;
}

void PlayerRelations::SetCurrentRelations(Relations relations) {
    switch (relations) {
        case Relations::Friendly:
            // Exactly on the threshold is enough, because CurrentRelations includes the threshold
            // itself.
            RelationValue = FriendlyRelationsTreshold;
            break;
        case Relations::Neutral:
            RelationValue = 0.0f;
            break;
        case Relations::Hostile:
            RelationValue = HostileRelationsTreshold;
            break;
    }
}
