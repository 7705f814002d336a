/*
 * Gives one bay of an already built car park a driver spawner, finding the bay by object names.
 */
#include "content/scenes/ParkedDriver.h"

#include <stdexcept>

#include "content/templates/Drivers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/vehicles/drivers/VehicleDriverSpawner.h"

namespace content::yard {

void AddParkedDriver() {
    RegisterDriverTemplates();
    const engine::Ref<engine::GameObject> park = engine::GameObject::Find("Car Park");
    const engine::Ref<engine::Transform> bay = park ? park->transform().Find("Bay 2") : nullptr;
    // Stops the scene's building with an exception if the car park has not been added yet or its
    // names have changed, rather than leaving the car without a driver.
    if (!bay)
        throw std::runtime_error("AddParkedDriver needs the car park's \"Bay 2\"");
    bay->gameObject().AddComponent<Game::Vehicle::VehicleDriverSpawner>()->DriverPrefab =
        engine::Templates::Get(kCarDriverTemplate);
}

}  // namespace content::yard
