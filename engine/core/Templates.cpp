/*
 * Keeps a registry of named builders and the object tree each one made. Get builds a tree at the
 * first request, with the world's build target switched to the template scene, and hands out the
 * kept tree afterwards. Clearing the registry at a reset drops builders and trees together.
 */
#include "engine/core/Templates.h"

#include <map>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Entry {
    Templates::Builder builder;
    Ref<GameObject> built;
};

std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

void ResetTemplates() { Registry().clear(); }
StaticResetRegistrar resetTemplates{&ResetTemplates};

}  // namespace

void Templates::Register(std::string name, Builder builder) {
    // For a name already present try_emplace keeps the first entry, and the call throws.
    auto [it, inserted] = Registry().try_emplace(std::move(name), Entry{std::move(builder), {}});
    if (!inserted) {
        throw std::invalid_argument("Template '" + it->first + "' is registered twice.");
    }
}

bool Templates::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

Ref<GameObject> Templates::Get(std::string_view name) {
    const auto it = Registry().find(name);
    if (it == Registry().end()) {
        throw std::invalid_argument("No template is named '" + std::string(name) + "'.");
    }
    Entry& entry = it->second;
    // The built tree belongs to the running engine; a later engine builds it again.
    if (entry.built) {
        return entry.built;
    }
    World& world = World::Instance();
    // The earlier target is put back on both paths, so a builder that itself calls Get continues
    // in the right scene.
    Scene* const previous = world.buildTarget();
    world.SetBuildTarget(&world.templateScene());
    try {
        entry.built = entry.builder();
    } catch (...) {
        world.SetBuildTarget(previous);
        throw;
    }
    world.SetBuildTarget(previous);
    // Nothing is kept after a failure, so the next Get runs the builder again.
    if (!entry.built) {
        throw std::logic_error("The builder of template '" + it->first + "' made no object.");
    }
    return entry.built;
}

}  // namespace engine
