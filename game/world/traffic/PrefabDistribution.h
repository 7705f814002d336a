#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Traffic {

// A weighted list of templates to draw from.
class PrefabDistribution {
public:
    struct Entry {
        engine::Ref<engine::GameObject> Prefab;
        float Weight = 1.0f;
    };

    std::vector<Entry> Prefabs;

    // A template drawn by weight; the last one when the draw passes all weights (rounding, or weights that
    // sum to nothing), none for an empty list.
    engine::Ref<engine::GameObject> GetRandomPrefab() const;
};

}  // namespace Game::Traffic
