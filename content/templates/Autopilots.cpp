/*
 * Supplies the templates for cars that drive themselves, for the robot an enemy car turns into and
 * for the police officer, and fits single cars with a siren or with the transformer.
 * RegisterAutopilotTemplates ties each template name to a builder function, and the builders fetch
 * other templates by name, as the police driver does with its model and its officer on foot.
 * AddEnemyTransformer does that registration itself, while AddPoliceSiren needs no template and
 * works directly on the car it is given.
 */
#include "content/templates/Autopilots.h"

#include <memory>
#include <string>

#include "content/characters/HumanoidBoxes.h"
#include "content/settings/Layers.h"
#include "content/templates/Drivers.h"
#include "content/templates/NPCs.h"
#include "content/templates/SmartNPCs.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/character/factions/Faction.h"
#include "game/character/transformer/Transformer.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "game/npc/root/BaseNPC.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/ui/minimap/MarkForMiniMap.h"
#include "game/vehicles/CarTransformer.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "game/vehicles/autopilot/CollisionTrigger.h"
#include "game/vehicles/autopilot/TransformerAutopilot.h"
#include "game/vehicles/police/PoliceSiren.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Vector3;
using Game::Vehicle::CollisionTrigger;
using Sensor = Game::Vehicle::CollisionTrigger::Sensor;

// Metres: how wide the blocking boxes reach out beside the car.
constexpr float kBlockingSensorWidth = 1.2f;
// Layer 2 of every physics world: no ray looks for it, so shots and sight lines pass the sensors.
constexpr int kSensorLayer = 2;
// The autopilot sits at the car's driver point, this high above the ground: the agent's feet are there.
constexpr float kSeatHeight = 0.6f;

// Makes one trigger box under the given parent. The boxes are alike apart from their name and
// kind, so SensorType is what tells one from another.
void AddSensor(const Ref<GameObject>& triggers, const char* name, Sensor kind) {
    const Ref<GameObject> box = GameObject::Create(name, MakeRef(triggers->transform()));
    box->SetLayer(kSensorLayer);
    const auto collider = box->AddComponent<engine::physics::BoxCollider>();
    collider->isTrigger = true;
    // Only a starting size, the same for all five sensors.
    collider->size = Vector3(kBlockingSensorWidth, 1.0f, 1.0f);
    box->AddComponent<CollisionTrigger>()->SensorType = kind;
}

// One builder serves both autopilots. Kind must be a component with the NavMeshAgent, Triggers and
// DropPassengersBlockingLayer fields that are filled below.
template <class Kind>
Ref<GameObject> BuildAutopilot(std::string_view name) {
    const Ref<GameObject> root = GameObject::Create(std::string(name));
    const auto engineSound = root->AddComponent<engine::audio::AudioSource>();
    // The source has no clip yet and stays silent until it is given one and started; then it loops
    // and fades with distance, being fully spatial.
    engineSound->playOnAwake = false;
    engineSound->loop = true;
    engineSound->spatialBlend = 1.0f;
    const auto pilot = root->AddComponent<Kind>();

    // The agent sits on a child object so that it can be switched on and off without touching the
    // autopilot on the root.
    const Ref<GameObject> agentObject = GameObject::Create("Agent", MakeRef(root->transform()));
    const auto agent = agentObject->AddComponent<engine::nav::NavMeshAgent>();
    agent->baseOffset = kSeatHeight;
    agent->speed = 30.0f;
    agent->acceleration = 30.0f;
    // Without automatic braking the agent does not slow down as it nears its destination, so a car
    // can run through a chain of points at speed.
    agent->autoBraking = false;
    // Cars keep out of the lake: they would drown in it.
    agent->areaMask = ~(1 << (engine::nav::Navigation::Instance().GetAreaFromName("Water") & 31));
    // Switched off once it is set up, so a new autopilot has no agent moving on the mesh until the
    // object is activated.
    agentObject->SetActive(false);
    pilot->NavMeshAgent = agent;

    // The boxes' sizes and places are the autopilot's, set for the car it drives.
    const Ref<GameObject> triggers = GameObject::Create("Triggers", MakeRef(root->transform()));
    AddSensor(triggers, "Front", Sensor::Front);
    AddSensor(triggers, "Right", Sensor::Right);
    AddSensor(triggers, "Left", Sensor::Left);
    AddSensor(triggers, "RightBlocking", Sensor::RightBlocking);
    AddSensor(triggers, "LeftBlocking", Sensor::LeftBlocking);
    pilot->Triggers = triggers;
    // One bit per layer that counts as blocking when passengers are dropped: walls, vehicles and
    // terrain. SmallDynamic is absent, so ragdolls and light props do not count.
    pilot->DropPassengersBlockingLayer = (1 << layers::SimpleStaticObject) | (1 << layers::ComplexStaticObject) |
                                         (1 << layers::BigDynamic) | (1 << layers::Terrain);
    return root;
}

// Takes a finished fighter of the Transformer side and adds the ability to change form.
Ref<GameObject> BuildEnemyRobot() {
    const Ref<GameObject> root = BuildSideFighter(kEnemyTransformerRobotTemplate, ::Faction::Transformer, true);
    const auto transformer = root->AddComponent<Transformer>();
    // A body with no child called "Model" is accepted; robotModel is then left as it was.
    if (const Ref<engine::Transform> model = root->transform().Find("Model"))
        transformer->robotModel = Ref<GameObject>(model->gameObject());
    // The space check looks at the two static layers only. Terrain is left out, and so are
    // vehicles on BigDynamic.
    transformer->SpaceCheckMask = (1 << layers::SimpleStaticObject) | (1 << layers::ComplexStaticObject);
    return root;
}

// The position is local to the car, so the lamp rides along with it. It gets a mesh but no
// collider, and therefore adds nothing to the car's collision shape.
Ref<GameObject> Lamp(engine::GameObject& car, const char* name, const Vector3& at, const Color& color) {
    const Ref<GameObject> lamp = GameObject::Create(name, MakeRef(car.transform()));
    lamp->SetLayer(layers::BigDynamic);
    lamp->transform().SetLocalPosition(at);
    lamp->transform().SetLocalScale(Vector3(0.35f, 0.12f, 0.25f));
    lamp->AddComponent<engine::render::MeshFilter>(
        engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Cube));
    // An unlit material shows its full colour even in the dark, as a glowing lamp should.
    auto material = std::make_shared<engine::render::Material>("Unlit/Color");
    material->SetColor(color);
    lamp->AddComponent<engine::render::MeshRenderer>(material);
    // Lamps start dark; the siren receives the reference through which they can be shown.
    lamp->SetActive(false);
    return lamp;
}

// The mark stays at the car's origin and moves with it. The MiniMap layer keeps it out of the
// ordinary view and away from collisions.
Ref<GameObject> Mark(engine::GameObject& car, const char* name, const Color& color) {
    const Ref<GameObject> mark = GameObject::Create(name, MakeRef(car.transform()));
    mark->SetLayer(layers::MiniMap);
    const auto icon = mark->AddComponent<Game::MiniMap::MarkForMiniMap>();
    icon->Color = color;
    icon->IconScale = 6.0f;
    mark->SetActive(false);
    return mark;
}

std::shared_ptr<engine::render::Material> PoliceMaterial() {
    auto material = std::make_shared<engine::render::Material>("Standard");
    material->SetColor(Color(0.12f, 0.18f, 0.45f, 1.0f));
    return material;
}

// Only the officer's looks: boxes in the police colour, with no behaviour. BuildPoliceDriver uses
// it as the driver's model.
Ref<GameObject> BuildPoliceModel() {
    const Ref<GameObject> root = GameObject::Create(std::string(kPoliceDriverModelTemplate));
    characters::HumanoidBoxes::Build(MakeRef(root->transform()), PoliceMaterial());
    return root;
}

// A police officer on foot: a fighter with a gun who walks calmly once the trouble is over.
Ref<GameObject> BuildPoliceNpc() {
    const Ref<GameObject> root = BuildSideFighter(kPoliceDriverNpcTemplate, ::Faction::Police, false);
    const auto npc = root->GetComponent<Game::Enemy::BaseNPC>();
    const auto quiet =
        engine::Templates::Get(kNpcQuietControllerTemplate)->GetComponent<Game::Enemy::BaseControllerNPC>();
    // The entry is appended, so whatever controllers the fighter was built with are kept.
    npc->Controllers.push_back({Game::Enemy::BaseNPC::NPCControllerType::Pedestrian, quiet});
    npc->QuietControllerType = Game::Enemy::BaseNPC::NPCControllerType::Simple;
    return root;
}

// The driver ties together three templates: the model to show, the character for when the driver
// is on foot, and the seat's status object. It refers to them by template, so none of them is
// placed in the scene here.
Ref<GameObject> BuildPoliceDriver() {
    const Ref<GameObject> root = GameObject::Create(std::string(kPoliceDriverTemplate));
    const auto driver = root->AddComponent<Game::Vehicle::DummyDriver>();
    driver->DriverModel = engine::Templates::Get(kPoliceDriverModelTemplate);
    driver->DriverNPC = engine::Templates::Get(kPoliceDriverNpcTemplate);
    driver->DriverVehStatusPrefab = engine::Templates::Get(kCarDriverSeatTemplate);
    return root;
}

}  // namespace

void RegisterAutopilotTemplates() {
    // One name stands for the whole set: if it is known, everything below is taken as registered.
    // This makes repeated calls harmless, and any further template of this set has to be
    // registered below this check.
    if (engine::Templates::IsRegistered(kAutopilotTemplate))
        return;
    // BuildAutopilot needs a name, so it is wrapped in a lambda; the builders without parameters
    // are passed directly.
    engine::Templates::Register(std::string(kAutopilotTemplate),
                                [] { return BuildAutopilot<Game::Vehicle::Autopilot>(kAutopilotTemplate); });
    engine::Templates::Register(std::string(kTransformerAutopilotTemplate), [] {
        return BuildAutopilot<Game::Vehicle::TransformerAutopilot>(kTransformerAutopilotTemplate);
    });
    engine::Templates::Register(std::string(kEnemyTransformerRobotTemplate), &BuildEnemyRobot);
    // The two-wheelers' scene code calls this as well, so it has to bear being run more than once.
    RegisterDriverTemplates();
    engine::Templates::Register(std::string(kPoliceDriverModelTemplate), &BuildPoliceModel);
    engine::Templates::Register(std::string(kPoliceDriverNpcTemplate), &BuildPoliceNpc);
    engine::Templates::Register(std::string(kPoliceDriverTemplate), &BuildPoliceDriver);
}

// Meant to be called once per car: it adds its components and children without looking for earlier
// ones, so a second call would give the car a second siren.
void AddPoliceSiren(engine::GameObject& car) {
    const auto siren = car.AddComponent<Game::Vehicle::PoliceSiren>();
    // The siren gets a source of its own, looping and silent at first, instead of sharing one that
    // the car may already have.
    const auto source = car.AddComponent<engine::audio::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->spatialBlend = 1.0f;
    siren->SirenAudioSource = source;
    siren->SirenSound = engine::audio::ClipLibrary::Get("siren_police");
    // The lamps are 0.35 wide and sit 0.3 to either side of the middle, blue from -0.475 to -0.125
    // and red mirrored, which leaves 0.25 between them.
    siren->BlueLight = Lamp(car, "BlueLight", Vector3(-0.3f, 1.5f, -0.2f), Color(0.1f, 0.3f, 1.0f, 1.0f));
    siren->RedLight = Lamp(car, "RedLight", Vector3(0.3f, 1.5f, -0.2f), Color(1.0f, 0.1f, 0.1f, 1.0f));
    // Both marks lie on the same spot, the car's origin, so they are told apart by colour and by
    // which one is switched on.
    siren->BlueMark = Mark(car, "BlueMark", Color(0.1f, 0.3f, 1.0f, 1.0f));
    siren->RedMark = Mark(car, "RedMark", Color(1.0f, 0.1f, 0.1f, 1.0f));
}

void AddEnemyTransformer(engine::GameObject& car) {
    // Has to come before the lookup below; for every car after the first it returns at once.
    RegisterAutopilotTemplates();
    // The car stores the robot's template, and no robot is created at this point.
    car.AddComponent<Game::Vehicle::CarTransformer>()->NPCRobotPrefab =
        engine::Templates::Get(kEnemyTransformerRobotTemplate);
}

}  // namespace content
