#pragma once

#include "engine/core/Behaviour.h"

namespace Game::MiniMap {

// Marks the map legend's object; it has no behaviour of its own.
class MapLegendManager : public engine::Behaviour {
    ENGINE_COMPONENT(MapLegendManager)
};

}  // namespace Game::MiniMap
