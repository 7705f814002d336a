/*
 * Reparents its own transform once, at start; without a manager the object stays where it is.
 */
#include "game/weapons/combos/CombosPlaceholder.h"

#include "engine/core/Transform.h"
#include "game/weapons/combos/ComboManager.h"

void CombosPlaceholder::Start() {
    if (const ComboManager* manager = ComboManager::Instance())
        transform().SetParent(engine::MakeRef(manager->transform()));
}
