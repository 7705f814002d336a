#pragma once

#include "engine/core/Behaviour.h"

namespace Game::Items {

// Marks a dressable body model: the attachment points of its worn items. The slots are filled in with the
// dressing of bodies; until then a body only answers that it can be dressed.
class StuffHelper : public engine::Behaviour {
    ENGINE_COMPONENT(StuffHelper)
};

}  // namespace Game::Items
