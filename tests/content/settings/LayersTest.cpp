/*
 * Runs SetUpLayers on a live engine and checks the global tables it fills: names must resolve to
 * the expected layer numbers, and listed pairs of layers must touch or pass through each other.
 * The engine comes first and SetUpLayers second, since both checks read what that call leaves
 * behind.
 */
#include "content/settings/Layers.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace content::layers {
namespace {

using engine::LayerMask;
using engine::physics::Physics;

TEST(Layers, TheTableNamesTheGameLayersAndSetsWhatTouches) {
    engine::Engine engine;
    SetUpLayers();
    struct Named {
        const char* name;
        int layer;
    };
    // The numbers are written out, not taken from the constants, so renumbering a layer fails
    // here.
    const Named named[] = {
        {"Character", 8},           {"SmallDynamic", 12},        {"BigDynamic", 13}, {"Terrain", 9},
        {"SimpleStaticObject", 10}, {"ComplexStaticObject", 11}, {"Water", 4},       {"MiniMap", 21}};
    for (const Named& n : named)
        EXPECT_EQ(LayerMask::NameToLayer(n.name), n.layer) << n.name;

    struct Pair {
        int a;
        int b;
        bool touch;
    };
    const Pair pairs[] = {
        {SmallDynamic, Terrain, true},
        {SmallDynamic, Character, true},
        {BigDynamic, Character, true},
        {Character, SimpleStaticObject, true},
        {MiniMap, Character, false},
        {MiniMap, MiniMap, false},
        {AmbiantSound, Character, true},
        {AmbiantSound, BigDynamic, false},
        {TrafficPseudoObstacles, BigDynamic, true},
        {TrafficPseudoObstacles, Character, false},
    };
    for (const Pair& p : pairs) {
        // Physics answers whether a pair is ignored, the opposite of touch, hence the negation:
        // MiniMap with Character expects true from Physics and false after it.
        EXPECT_EQ(!Physics::GetIgnoreLayerCollision(p.a, p.b), p.touch)
            << LayerMask::LayerToName(p.a) << " / " << LayerMask::LayerToName(p.b);
    }
}

}  // namespace
}  // namespace content::layers
