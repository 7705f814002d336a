/*
 * Maps layer numbers 0 to 31 to names through one shared table, which is filled with the defaults
 * on first use and refilled by a static reset, dropping names set since.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <stdexcept>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {

using Names = std::array<std::string, 32>;

Names Defaults() {
    Names names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

Names& LayerNames() {
    static Names names = Defaults();
    return names;
}

void ResetLayers() { LayerNames() = Defaults(); }
StaticResetRegistrar resetLayers{&ResetLayers};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them, slot 3 by default.
    if (name.empty()) {
        return -1;
    }
    const Names& names = LayerNames();
    for (int i = 0; i < 32; ++i) {
        if (names[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) {
        return {};
    }
    return LayerNames()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (const std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // Unknown names add no bit and repeated ones change nothing: "Water" and "UI" give 16
            // | 32 = 48.
            mask |= 1 << layer;
        }
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("A layer is a number from 0 to 31, not " + std::to_string(layer) + ".");
    }
    // Names need not be unique; NameToLayer returns the lowest match.
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
