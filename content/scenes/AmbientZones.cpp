/*
 * Creates the ambient sound zones under one root object, each with a single clip and its volume
 * range. Nesting is expressed through the transform hierarchy: the lake zone is a child of the
 * yard zone, which is why the helper returns what it makes.
 */
#include "content/scenes/AmbientZones.h"

#include <string>
#include <string_view>

#include "content/templates/Sounds.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "game/core/sound/AmbientSoundPoint.h"

namespace content {

using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Vector3;
using Zone = Game::GlobalComponent::AmbientSoundPoint;

namespace {

struct Source {
    const char* clip;
    float minVolume;
    float maxVolume;
};

Ref<Zone> AddZone(std::string_view name, const Ref<engine::Transform>& parent, const Vector3& centre,
                  Zone::ZoneType type, float radius, const Vector3& box, const Source& source) {
    const Ref<GameObject> object = GameObject::Create(std::string(name), parent);
    // Inactive until the fields are filled in, so the zone starts up with its type, size and sound
    // in place.
    object->SetActive(false);
    // A world position, even for a nested zone. The lake's centre lies about 31.6 from the yard's,
    // within the yard's radius of 50.
    object->transform().SetPosition(centre);
    const Ref<Zone> zone = object->AddComponent<Zone>();
    zone->CurrZoneType = type;
    zone->SwitchingDistance = radius;
    // Radius and box are both stored whatever the type; the spheres below just pass one() for the
    // box.
    zone->BoxRect = box;
    zone->AmbiantPointPrefab = engine::Templates::Get(kAmbientSourceTemplate);
    Zone::AmbientPoint point;
    point.Name = source.clip;
    point.AmbientSound = engine::audio::ClipLibrary::Get(source.clip);
    point.MinVolume = source.minVolume;
    point.MaxVolume = source.maxVolume;
    zone->AmbientPoints.push_back(point);
    object->SetActive(true);
    return zone;
}

}  // namespace

void AddAmbientSoundZones() {
    const Ref<GameObject> root = GameObject::Create("AmbientSound");
    // The zone class defines this name. The object is made before the first AddZone call, because
    // each zone is activated inside that call.
    GameObject::Create(std::string(Zone::PointsParetName), MakeRef(root->transform()));
    const Ref<Zone> yard = AddZone("Yard Traffic", MakeRef(root->transform()), Vector3(30.0f, 0.0f, -55.0f),
                                   Zone::ZoneType::Sphere, 50.0f, Vector3::one(), {"ambient_traffic", 0.1f, 0.5f});
    AddZone("Lake Water", MakeRef(yard->transform()), Vector3(60.0f, 0.0f, -65.0f), Zone::ZoneType::Sphere, 20.0f,
            Vector3::one(), {"ambient_harbour", 0.2f, 0.9f});
    // A sphere: a box's trigger would stand in the way of the shots and the aim across the car park.
    AddZone("Car Park Engines", MakeRef(root->transform()), Vector3(0.0f, 0.0f, -30.0f), Zone::ZoneType::Sphere, 12.0f,
            Vector3::one(), {"engine_gear_1", 0.05f, 0.3f});
}

}  // namespace content
