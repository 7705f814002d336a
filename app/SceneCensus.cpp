/*
 * Walks the transforms of the running scene, sorts their objects into active ones and ones waiting
 * under a pool manager, and tallies component type names and layers in sorted maps. Take turns the
 * tallies into one JSON object, together with the game's clock and the scene's name, and Write
 * puts that object into a file. Nothing is kept between calls, so a census stands for the moment
 * it is taken.
 */
#include "SceneCensus.h"

#include <fstream>
#include <map>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/JsonWriter.h"
#include "game/core/pool/PoolManager.h"

namespace {

using Counts = std::map<std::string, int64_t, std::less<>>;

// An instance put away by a pool lies, switched off, somewhere under the pool manager's object.
bool WaitsInAPool(const engine::GameObject& object) {
    // An active object counts as in use, even when it still hangs under the manager.
    if (object.activeInHierarchy())
        return false;
    for (engine::Ref<engine::Transform> up = object.transform().parent(); up; up = up->parent()) {
        if (up->gameObject().GetComponent<Game::GlobalComponent::PoolManager>())
            return true;
    }
    return false;
}

// Components that are not behaviours have no enabled flag to ask, so they count as acting.
bool Acts(const engine::Component& component) {
    const auto* behaviour = dynamic_cast<const engine::Behaviour*>(&component);
    return behaviour == nullptr || behaviour->enabled();
}

void CountComponents(const engine::GameObject& object, Counts& counts, bool onlyActing) {
    for (const auto& component : object.components()) {
        if (!onlyActing || Acts(*component))
            ++counts[std::string(component->GetTypeName())];
    }
}

engine::JsonValue ToJson(const Counts& counts) {
    engine::JsonValue map = engine::JsonValue::MakeObject();
    for (const auto& [name, count] : counts)
        map.Set(name, count);
    return map;
}

}  // namespace

engine::JsonValue SceneCensus::Take() {
    Counts components;
    Counts pooled;
    Counts layers;
    // True brings in the switched-off objects too, without which the pooled map would stay empty.
    // An inactive object under no pool manager lands in no map.
    for (const auto& transform : engine::Object::FindObjectsOfType<engine::Transform>(true)) {
        const engine::GameObject& object = transform->gameObject();
        if (object.activeInHierarchy()) {
            CountComponents(object, components, true);
            ++layers[engine::LayerMask::LayerToName(object.layer())];
        } else if (WaitsInAPool(object)) {
            CountComponents(object, pooled, false);
        }
    }
    engine::JsonValue census = engine::JsonValue::MakeObject();
    census.Set("time", engine::Time::timeAsDouble());
    census.Set("scene", engine::SceneManager::GetActiveScene().name());
    census.Set("components", ToJson(components));
    census.Set("pooled", ToJson(pooled));
    census.Set("layers", ToJson(layers));
    return census;
}

bool SceneCensus::Write(const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << engine::JsonWriter().Write(Take()) << '\n';
    // A stream that failed to open ignores the output and still tests false here.
    return static_cast<bool>(out);
}
