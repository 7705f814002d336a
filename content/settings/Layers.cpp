#include "content/settings/Layers.h"

#include <initializer_list>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace content::layers {
namespace {

using engine::physics::Physics;

// Layers that touch only the layers listed with them; every other pair of layers touches. The rows agree
// with each other, so their order does not matter.
struct Exclusive {
    int layer;
    std::initializer_list<int> touches;
};

constexpr int kWater = 4;

}  // namespace

void SetUpLayers() {
    for (const LayerEntry& entry : Table)
        engine::LayerMask::SetLayerName(entry.layer, std::string(entry.name));

    const Exclusive exclusives[] = {
        {MiniMap, {}},
        {AmbiantSound, {Character}},
        {TrafficPseudoObstacles, {BigDynamic, CollisionSensor}},
        {CollisionSensor, {Character, SmallDynamic, BigDynamic, TrafficPseudoObstacles, kWater}},
    };
    for (const Exclusive& exclusive : exclusives) {
        for (int other = 0; other < 32; ++other) {
            bool touches = false;
            for (const int allowed : exclusive.touches)
                touches |= allowed == other;
            Physics::IgnoreLayerCollision(exclusive.layer, other, !touches);
        }
    }
}

}  // namespace content::layers
