#include "content/scenes/TwoWheelers.h"

#include <string_view>

#include "content/templates/Drivers.h"
#include "content/templates/TwoWheelers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "game/vehicles/drivers/VehicleDriverSpawner.h"
#include "game/world/respawn/ControlableObjectRespawner.h"

namespace content::yard {

void AddTwoWheelers() {
    RegisterTwoWheelerTemplates();
    RegisterDriverTemplates();
    const engine::Ref<engine::GameObject> spots = engine::GameObject::Create("Two-Wheelers");
    const struct {
        const char* name;
        float x;
        std::string_view kind;
    } places[] = {{"Motorbike Spot", kMotorbikeX, kMotorbikeTemplate}, {"Bicycle Spot", kBicycleX, kBicycleTemplate}};
    for (const auto& place : places) {
        const engine::Ref<engine::GameObject> spot =
            engine::GameObject::Create(place.name, engine::MakeRef(spots->transform()));
        spot->transform().SetPositionAndRotation(engine::Vector3(place.x, 0.0f, kTwoWheelersZ),
                                                 engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
        spot->AddComponent<Game::GlobalComponent::ControlableObjectRespawner>()->ObjectPrefab =
            engine::Templates::Get(place.kind);
        // A civilian sits on the motorbike, as the traffic seats one: it falls off when the player climbs
        // on, when it is hit in the seat or when something rams the motorbike.
        if (place.kind == kMotorbikeTemplate)
            spot->AddComponent<Game::Vehicle::VehicleDriverSpawner>()->DriverPrefab =
                engine::Templates::Get(kCarDriverTemplate);
    }
}

}  // namespace content::yard
