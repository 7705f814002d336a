#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layers 0 to 31 by name, and masks of layers. The engine names 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI"; the game names the rest at start-up.
struct LayerMask {
    int value = 0;

    static constexpr int kEverything = ~0;

    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    // Empty when the layer has no name.
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    // Every layer that ray casts report when no mask is given: all but "Ignore Raycast".
    static int DefaultRaycastLayers() { return ~(1 << 2); }

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

}  // namespace engine
