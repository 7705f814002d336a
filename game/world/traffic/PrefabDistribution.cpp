/*
 * Scales one random number by the sum of the positive weights, then walks the list to the entry it
 * lands in.
 */
#include "game/world/traffic/PrefabDistribution.h"

#include "engine/core/Random.h"

namespace Game::Traffic {

engine::Ref<engine::GameObject> PrefabDistribution::GetRandomPrefab() const {
    if (Prefabs.empty())
        return nullptr;
    float total = 0.0f;
    for (const Entry& entry : Prefabs)
        total += entry.Weight > 0.0f ? entry.Weight : 0.0f;
    float draw = engine::Random::value() * total;
    for (const Entry& entry : Prefabs) {
        const float weight = entry.Weight > 0.0f ? entry.Weight : 0.0f;
        // With weights 1 and 3, a draw of 2.5 leaves 1.5 and picks the second.
        if (draw < weight)
            return entry.Prefab;
        draw -= weight;
    }
    return Prefabs.back().Prefab;
}

}  // namespace Game::Traffic
