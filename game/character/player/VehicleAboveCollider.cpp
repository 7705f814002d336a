/*
 * Looks a collider up by id in a short list and searches its parents only on a miss. Both world
 * versions are compared before the list is read, so an answer from before a change is dropped
 * first.
 */
#include "game/character/player/VehicleAboveCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Character {

engine::Ref<Vehicle::DrivableVehicle> VehicleAboveCollider::Find(const engine::physics::Collider& collider) {
    // Below an inactive object the search skips objects by their activity, which no version follows.
    if (!collider.gameObject().activeInHierarchy())
        return collider.GetComponentInParent<Vehicle::DrivableVehicle>();
    const engine::World& world = engine::World::Instance();
    if (world.hierarchyVersion() != m_hierarchy || world.componentsVersion() != m_components) {
        m_known.clear();
        m_hierarchy = world.hierarchyVersion();
        m_components = world.componentsVersion();
    }
    const engine::ObjectId id = collider.id();
    for (const Known& known : m_known) {
        if (known.collider == id)
            return known.vehicle;
    }
    if (m_known.size() >= kMostKnown)
        m_known.clear();
    // A null result is stored too, which spares colliders without a vehicle a new search.
    m_known.push_back({id, collider.GetComponentInParent<Vehicle::DrivableVehicle>()});
    return m_known.back().vehicle;
}

}  // namespace Game::Character
