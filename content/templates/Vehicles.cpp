/*
 * Builds the cars and their shared helper objects from code and registers the builders by name. A
 * Model row feeds two builders: BuildInterior makes the part with the seats, steering wheel and
 * moving doors, and BuildCar makes the body, colliders, wheels and points. The car holds its
 * controller, interior and sound set as prefabs, which it fetches from the template registry while
 * it is being built, so those names must be registered by then. Both builders work in the same car
 * frame, with +Z forward and the left side at -X, and share the size constants.
 */
#include "content/templates/Vehicles.h"

#include <memory>
#include <string>
#include <vector>

#include "content/animators/CarDoorController.h"
#include "content/templates/Autopilots.h"
#include "content/settings/Layers.h"
#include "content/templates/Wrecks.h"
#include "content/templates/VehicleParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneShape.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/ik/RealFixedJoint.h"
#include "game/vehicles/CarSpecific.h"
#include "game/vehicles/CarTransformer.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleSound.h"
#include "game/vehicles/VehicleSource.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/CarController.h"
#include "game/vehicles/controllers/SimpleWheelController.h"
#include "game/vehicles/controllers/SteeringWheels.h"
#include "game/vehicles/kinds/DrivableCar.h"
#include "game/vehicles/kinds/DrivableCarForTransformer.h"

namespace content {
namespace {

using vehicle_parts::Child;
using vehicle_parts::Paint;
using vehicle_parts::Shape;

using engine::Color;
using engine::GameObject;
using engine::MakeRef;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using engine::audio::ClipLibrary;
using engine::render::Material;
using engine::render::MeshFilter;
using engine::render::MeshRenderer;
using engine::render::PrimitiveMesh;
using engine::render::PrimitiveType;
using Game::Vehicle::VehicleList;

// One row describes a car and its interior. Rows are brace-initialised by position, so a field
// inserted in the middle shifts the values after it. bodyColors must hold at least one colour,
// because both builders take front() for the paint the car starts with. The interior string is
// both the name the interior is registered under and the one BuildCar looks it up by.
struct Model {
    const char* interior;
    const char* car;
    // Goes to the interior's Name, and also decides which car gets the police siren.
    VehicleList name;
    // Body colours to choose from; one colour keeps every car of the model alike.
    std::vector<Color> bodyColors;
    // The model's own engine clips; without them it drives on the shared sound set's.
    std::vector<const char*> engineClips;
    float maxSpeed;
    float acceleration;
    // The transformer form that scanning the model unlocks; 0 for none.
    int32_t transformerItem = 0;
};

const std::vector<Model>& Models() {
    // Built on the first call and kept until the program ends, which the registered builders rely
    // on as they hold references to its rows. The police row starts its clips one step higher than
    // the Cervo's and repeats the fifth, so that both lists have five entries.
    static const std::vector<Model> models = {
        {"CervoInterior", "Cervo", VehicleList::Cervo,
         {{0.7f, 0.12f, 0.1f, 1.0f}, {0.15f, 0.3f, 0.65f, 1.0f}, {0.85f, 0.85f, 0.82f, 1.0f}},
         {"engine_gear_1", "engine_gear_2", "engine_gear_3", "engine_gear_4", "engine_gear_5"}, 140.0f, 1.0f},
        {"PoliceInterior", "PoliceCar", VehicleList::Police, {{0.1f, 0.1f, 0.14f, 1.0f}},
         {"engine_gear_2", "engine_gear_3", "engine_gear_4", "engine_gear_5", "engine_gear_5"}, 160.0f, 1.2f},
        {"TaxiInterior", "Taxi", VehicleList::Taxi, {{0.95f, 0.75f, 0.1f, 1.0f}}, {}, 120.0f, 0.9f, kTaxiFormItemId},
    };
    return models;
}

// Metres, in the car's frame.
constexpr float kLength = 4.2f;
constexpr float kWheelRadius = 0.35f;
constexpr float kWheelX = 0.8f;
constexpr float kWheelZ = 1.3f;
// The height of the wheel collider, not of the resting wheel's centre. A wheel of radius 0.35 on
// ground at 0 has its centre at 0.35, which is 0.2 below this point and so within the 0.3 of
// suspension travel.
constexpr float kWheelY = 0.55f;
// The solid body: from just above the wheels' bottom to the roof line.
constexpr float kBodyBottom = 0.4f;
constexpr float kBodyTop = 1.4f;
// Kilograms.
constexpr float kMass = 1400.0f;
// Degrees: the driver's spine forward; the arms' solve bends both elbows towards the car's right, and these
// swing them about the shoulder-to-grip line to hang out and down.
constexpr float kDriverLean = 20.0f;
// The two angles mirror each other about -90: this one is 40 degrees below it, the right one 40
// above. Change them as a pair to keep the arms symmetrical.
constexpr float kLeftElbowAngle = -130.0f;
constexpr float kRightElbowAngle = -50.0f;

// A door hinged at its front edge; its panel reaches back from the hinge.
Ref<GameObject> Door(const Ref<GameObject>& parent, const std::string& name, float side,
                     const std::shared_ptr<Material>& material) {
    // The extra 0.03 is half the panel's thickness, so the panel spans 0.90 to 0.96 from the
    // middle and lies against the body's side. Lengthwise it runs from the hinge at 0.85 back to
    // 0.85 - 1.1 = -0.25. The hinge stays unscaled, and turning it swings the panel about its
    // front edge.
    const Ref<GameObject> hinge = Child(parent, name, Vector3(side * (kCarHalfWidth + 0.03f), 0.9f, 0.85f));
    Shape(hinge, name + " Panel", Vector3(0.0f, 0.0f, -0.55f), Vector3(0.06f, 0.7f, 1.1f), material);
    return hinge;
}

Ref<GameObject> BuildCarController() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCarControllerTemplate));
    const Ref<Game::Vehicle::CarController> car = root->AddComponent<Game::Vehicle::CarController>();
    // Both sources sit on the controller's root and stay silent until something plays them. The
    // blend of 0.5 is halfway between flat and positional sound.
    const auto source = [&root](bool loop) {
        const Ref<engine::audio::AudioSource> audio = root->AddComponent<engine::audio::AudioSource>();
        audio->playOnAwake = false;
        audio->loop = loop;
        audio->spatialBlend = 0.5f;
        return audio;
    };
    car->EngineAudioSource = source(true);
    car->BrakeAudioSource = source(true);
    // Fetched while the controller is being built, so the sparks must already be registered.
    car->ScratchParticles = engine::Templates::Get(kCarScratchSparksTemplate);
    car->standartFrictionMaterial = std::make_shared<engine::physics::PhysicMaterial>();
    return root;
}

Ref<GameObject> BuildCarSounds() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCarSoundsTemplate));
    const Ref<Game::Vehicle::VehicleSound> sounds = root->AddComponent<Game::Vehicle::VehicleSound>();
    sounds->GearShiftSound = ClipLibrary::Get("gear_shift");
    // The order here is the order of the list: engine_truck takes index 0 and engine_gear_1 index
    // 1.
    for (const char* clip : {"engine_truck", "engine_gear_1", "engine_gear_2", "engine_gear_3", "engine_gear_4"})
        sounds->EngineSounds.push_back(ClipLibrary::Get(clip));
    return root;
}

Ref<GameObject> BuildScratchSparks() {
    const Ref<GameObject> root = GameObject::Create(std::string(kCarScratchSparksTemplate));
    const Ref<engine::render::ParticleSystem> sparks =
        root->AddComponent<engine::render::ParticleSystem>();
    sparks->startColor = Color(1.0f, 0.8f, 0.3f, 1.0f);
    sparks->loop = false;
    sparks->duration = 0.3f;
    sparks->startLifetime = 0.4f;
    sparks->startSpeed = 4.0f;
    sparks->startSize = 0.06f;
    sparks->gravityModifier = 1.0f;
    // Nothing is emitted over time: one play gives the single burst of 24 at time 0. All of them
    // share a lifetime of 0.4 seconds, so they outlast the 0.3 second duration a little and then
    // the effect is over. At a speed of 4 a spark gets at most about 1.6 from its start, gravity
    // aside.
    sparks->emissionRate = 0.0f;
    sparks->bursts = {{0.0f, 24}};
    // Sparks already thrown stay where they are in the world instead of being dragged along by the
    // moving car.
    sparks->simulationSpace = engine::render::ParticleSystemSimulationSpace::World;
    return root;
}

// The seated pose the driver's skeleton blends onto: a humanoid rig at the seat's origin, hips on the cushion,
// thighs forward and shins down; a dead driver slumps forward over the wheel. It only guides the pose: its
// bones have no boxes of their own. The rig stands where a body's own rig stands in its model, so a model
// posed from the seat keeps its rig where it belongs.
void AddSeatSkeleton(const Ref<engine::Transform>& seat, bool dead) {
    const Ref<engine::Transform> rig = engine::anim::HumanoidRig::Build(seat);
    // The search takes in inactive children as well, so no bone keeps its shape.
    for (const Ref<engine::anim::BoneShape>& shape : rig->GetComponentsInChildren<engine::anim::BoneShape>(true))
        engine::Object::DestroyImmediate(shape);
    for (const char* side : {".L", ".R"}) {
        // The shin hangs under the thigh and inherits its turn. The thigh's -90 brings the leg
        // forward, and the shin's +90 cancels it, so the lower leg points down again. Changing one
        // angle alone tilts the shin.
        if (const Ref<engine::Transform> thigh = rig->Find(std::string("hips/thigh") + side))
            thigh->SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        if (const Ref<engine::Transform> shin = rig->Find(std::string("hips/thigh") + side + "/shin" + side))
            shin->SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    }
    // The living pose gets no bend of the spine here; AddHandsOnWheel gives it its lean.
    if (!dead)
        return;
    if (const Ref<engine::Transform> spine = rig->Find("hips/spine"))
        spine->SetLocalRotation(engine::Quaternion::Euler(35.0f, 0.0f, 0.0f));
    if (const Ref<engine::Transform> neck = rig->Find("hips/spine/chest/neck"))
        neck->SetLocalRotation(engine::Quaternion::Euler(25.0f, 0.0f, 10.0f));
}

// The seated pose's hands on the steering wheel at ten to two: the rig leans towards the wheel and each of
// its arms reaches for its grip by inverse kinematics; the driver's skeleton takes the pose from the rig as
// it sits down.
void AddHandsOnWheel(const Ref<engine::Transform>& seat, const Ref<engine::Transform>& wheel) {
    // The rig must already stand under the seat, so AddSeatSkeleton has to run first. The hips and
    // arm bones are used without a check, and the paths have to match the rig's bone names
    // exactly.
    const Ref<engine::Transform> hips = seat->Find("metarig/hips");
    if (const Ref<engine::Transform> spine = hips->Find("spine"))
        spine->SetLocalRotation(Quaternion::Euler(kDriverLean, 0.0f, 0.0f));
    for (const float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0.0f ? ".L" : ".R";
        const Ref<engine::Transform> upper = hips->Find("spine/chest/shoulder" + s + "/upper_arm" + s);
        // On the rim of the wheel's unit disc, whose top is its local -Z.
        const Ref<GameObject> grip = GameObject::Create("Grip" + s, wheel);
        // The point lies on a circle of radius 0.5, since 0.433 squared plus 0.25 squared is about
        // 0.25, and 30 degrees above the wheel's middle line. The grip is a child of the scaled
        // wheel, so the radius becomes 0.5 * 0.38 = 0.19 metres and follows any change in the
        // wheel's size or tilt.
        grip->transform().SetLocalPosition(Vector3(side * 0.433f, 0.0f, -0.25f));
        // The joint sits on the upper arm, the first bone of the chain, and is given the forearm
        // and hand below it and the grip to reach for.
        const auto joint = upper->gameObject().AddComponent<Game::GlobalComponent::RealFixedJoint>();
        joint->Forearm = upper->Find("forearm" + s);
        joint->Hand = joint->Forearm->Find("hand" + s);
        joint->Target = MakeRef(grip->transform());
        joint->RooTransform = hips;
        // Solved with the hips upright, so that the elbows bend the same way however the car lies.
        joint->OfsetRotation = Vector3::zero();
        joint->ForearmOfsetRotation = Vector3::zero();
        joint->HandOfsetRotation = Vector3::zero();
        joint->Transition = 1.0f;
        joint->elbowAngle = side < 0.0f ? kLeftElbowAngle : kRightElbowAngle;
    }
}

Ref<GameObject> BuildInterior(const Model& model) {
    const Ref<GameObject> root = GameObject::Create(model.interior);
    root->SetLayer(layers::BigDynamic);
    const Ref<Game::Vehicle::CarSpecific> part = root->AddComponent<Game::Vehicle::CarSpecific>();
    part->Name = model.name;
    // The seat, the steering wheel and the traffic driver's point share x = -0.4, the driver's
    // side. Moving the seat sideways means moving all three.
    part->Skeleton = MakeRef(Child(root, "Seat", Vector3(-0.4f, -0.3f, -0.1f))->transform());
    part->SkeletonDead = MakeRef(Child(root, "Seat Dead", Vector3(-0.4f, -0.35f, -0.2f))->transform());
    AddSeatSkeleton(part->Skeleton, false);
    AddSeatSkeleton(part->SkeletonDead, true);
    // An NPC driver's seat status on its hips, round its chest.
    part->DriverStatusPosition = Vector3(0.0f, 0.3f, 0.0f);
    part->PlayerDriverStatusPosition = Vector3(-0.4f, 0.9f, -0.1f);
    // These limits come from the same constants as the source box in BuildCar, so the interior and
    // the car agree on a size of 4.2 by 1.45 by 1.8.
    part->MaxLength = kLength;
    part->MaxHeight = kCarHeight;
    part->MaxWidth = 2.0f * kCarHalfWidth;

    const auto trim = Paint(Color(0.12f, 0.12f, 0.12f, 1.0f));
    const Ref<MeshRenderer> wheel = Shape(root, "Steering Wheel", Vector3(-0.4f, 1.05f, 0.45f),
                                          Vector3(0.38f, 0.04f, 0.38f), trim, PrimitiveType::Cylinder);
    wheel->transform().SetLocalRotation(Quaternion::Euler(70.0f, 0.0f, 0.0f));
    // Only the living pose holds the wheel; the dead one keeps its arms as the rig has them.
    AddHandsOnWheel(part->Skeleton, MakeRef(wheel->transform()));
    const Ref<GameObject> doors = Child(root, "Doors", Vector3::zero());
    // One material serves both moving doors. It always takes the model's first colour, whatever
    // other colours the model offers.
    const auto doorPaint = Paint(model.bodyColors.front(), "Body Doors");
    Door(doors, "LeftDoor", -1.0f, doorPaint);
    Door(doors, "RightDoor", 1.0f, doorPaint);
    part->CarAnimator = doors->AddComponent<engine::anim::Animator>();
    part->CarAnimator->SetRuntimeAnimatorController(CarDoorController());
    // Tied to the door controller's own swing time, so that getting out lasts as long as the
    // door's movement.
    part->GetOutAnimationTime = kCarDoorSwingSeconds;
    // The paths repeat the names that Door gives: the hinge's name, then the same name with "
    // Panel" added. The result is used unchecked, so renaming a door on one side only makes this
    // dereference null.
    part->BodyRenderers = {doors->transform().Find("LeftDoor/LeftDoor Panel")->gameObject().GetComponent<MeshRenderer>(),
                           doors->transform().Find("RightDoor/RightDoor Panel")->gameObject().GetComponent<MeshRenderer>()};

    const auto red = Paint(Color(1.0f, 0.08f, 0.05f, 1.0f));
    for (const float side : {-1.0f, 1.0f}) {
        // The centre is 0.02 behind the body's rear at -2.1 and the light is 0.04 deep, so its
        // front face meets the body and the rest stands out behind it.
        const Ref<MeshRenderer> light = Shape(root, side < 0.0f ? "Taillight Left" : "Taillight Right",
                                              Vector3(side * 0.6f, 0.95f, -kLength * 0.5f - 0.02f),
                                              Vector3(0.35f, 0.15f, 0.04f), red);
        // Built switched off; whoever lights them does so through the Taillights list.
        light->gameObject().SetActive(false);
        part->Taillights.push_back(MakeRef(light->gameObject()));
    }
    for (const char* clip : model.engineClips)
        part->EngineSounds.push_back(ClipLibrary::Get(clip));
    part->GearShiftSound = ClipLibrary::Get("gear_shift");
    part->BrakeSound = ClipLibrary::Get("brake_squeal");
    return root;
}

void AddWheels(const Ref<GameObject>& root, Game::Vehicle::DrivableVehicle& vehicle) {
    const Ref<GameObject> wheels = Child(root, "Wheels", Vector3::zero());
    const auto rubber = Paint(Color(0.08f, 0.08f, 0.08f, 1.0f));
    // It sits on the car's root but receives only the wheels marked as steering, the two with
    // positive z. The rear pair keeps pointing ahead.
    const Ref<Game::Vehicle::SteeringWheels> steering = root->AddComponent<Game::Vehicle::SteeringWheels>();
    struct Spot {
        const char* name;
        float x, z;
        bool steers;
    };
    const Spot spots[] = {{"Wheel FL", -kWheelX, kWheelZ, true},
                          {"Wheel FR", kWheelX, kWheelZ, true},
                          {"Wheel RL", -kWheelX, -kWheelZ, false},
                          {"Wheel RR", kWheelX, -kWheelZ, false}};
    for (const Spot& spot : spots) {
        const Ref<GameObject> object = Child(wheels, spot.name, Vector3(spot.x, kWheelY, spot.z));
        const Ref<engine::physics::WheelCollider> wheel = object->AddComponent<engine::physics::WheelCollider>();
        wheel->radius = kWheelRadius;
        wheel->suspensionDistance = 0.3f;
        // Stiff enough that the car rides mid-travel, with room left for bumps and landings.
        wheel->suspensionSpring = engine::physics::JointSpring{90000.0f, 7000.0f, 0.5f};
        wheel->sidewaysFriction.stiffness = 1.6f;
        // The model follows the collider's pose; the drawn cylinder lies on its side inside it.
        const Ref<GameObject> model = Child(object, spot.name + std::string(" Model"), Vector3::zero());
        // The quarter turn lays the cylinder's axis along the axle. It belongs on the tyre and not
        // on the model above it, whose own rotation is overwritten as it follows the collider.
        Shape(model, "Tyre", Vector3::zero(), Vector3(2.0f * kWheelRadius, 0.12f, 2.0f * kWheelRadius), rubber,
              PrimitiveType::Cylinder)
            ->transform()
            .SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
        object->AddComponent<Game::Vehicle::SimpleWheelController>()->WheelModel = MakeRef(model->transform());
        if (spot.steers)
            steering->Wheels.push_back(wheel);
    }
    // The group is switched off only once it is complete, and the vehicle keeps it so that the
    // wheels can be turned on together.
    wheels->SetActive(false);
    vehicle.Wheels = wheels;
}

void AddPoints(const Ref<GameObject>& root, Game::Vehicle::DrivableVehicle& vehicle) {
    const Ref<GameObject> points = Child(root, "Points", Vector3::zero());
    const auto point = [&points](const std::string& name, const Vector3& at) {
        return MakeRef(Child(points, name, at)->transform());
    };
    // Just above the solid body's bottom at 0.4 and well below its middle at 0.9, which makes the
    // car hard to tip over.
    vehicle.VehiclePoints.CenterOfMass = point("CenterOfMass", Vector3(0.0f, 0.45f, 0.1f));
    vehicle.VehiclePoints.TrafficDriverPosition = point("TrafficDriverPosition", Vector3(-0.4f, 0.6f, -0.1f));
    // The driver's door is on the left (-X).
    const Vector3 entries[] = {{-1.5f, 0.0f, 0.3f}, {1.5f, 0.0f, 0.3f}, {-1.7f, 0.0f, -0.9f},
                               {-1.3f, 0.0f, 1.1f}, {-2.0f, 0.0f, -0.3f}};
    // Names the points from "EnterFrom 0" to "EnterFrom 4" in the order of the list. The first two
    // lie at z = 0.3, level with the middle of each door (0.85 - 0.55), and 0.6 out from the
    // body's side. The other three are all on the driver's side.
    int index = 0;
    for (const Vector3& at : entries)
        vehicle.VehiclePoints.EnterFromPositions.push_back(point("EnterFrom " + std::to_string(index++), at));
    // On the driver's side, 1.7 metres clear of the body and further out than the entry points.
    vehicle.VehiclePoints.JumpOutPosition = point("JumpOut", Vector3(-2.6f, 0.0f, -0.6f));
}

// Kind is the vehicle component the root gets. It has to derive from DrivableVehicle, since the
// rest of the build fills it in through that type.
template <class Kind = Game::Vehicle::DrivableCar>
Ref<GameObject> BuildCar(const Model& model) {
    const Ref<GameObject> root = GameObject::Create(model.car);
    root->SetLayer(layers::BigDynamic);
    const Ref<engine::physics::Rigidbody> body = root->AddComponent<engine::physics::Rigidbody>();
    body->mass = kMass;
    body->angularDrag = 0.5f;
    const Ref<Game::Vehicle::DrivableVehicle> vehicle = root->AddComponent<Kind>();

    // The box is centred at half its height, so it reaches from the ground to 1.45. Being a
    // trigger, it detects what is inside it without pushing anything; the solid contact comes from
    // the two boxes below.
    const Ref<GameObject> source = Child(root, "Source", Vector3(0.0f, kCarHeight * 0.5f, 0.0f));
    const Ref<engine::physics::BoxCollider> outline = source->AddComponent<engine::physics::BoxCollider>();
    outline->size = Vector3(2.0f * kCarHalfWidth, kCarHeight, kLength);
    outline->isTrigger = true;
    source->AddComponent<Game::Vehicle::VehicleSource>();

    // The centre is (0.4 + 1.4) / 2 = 0.9 and the height 1.0, so the box fills exactly the span
    // between the two body constants.
    const Ref<GameObject> statusObject = Child(root, "Status", Vector3(0.0f, (kBodyBottom + kBodyTop) * 0.5f, 0.0f));
    statusObject->AddComponent<engine::physics::BoxCollider>()->size =
        Vector3(2.0f * kCarHalfWidth, kBodyTop - kBodyBottom, kLength);
    const Ref<Game::Vehicle::VehicleStatus> status = statusObject->AddComponent<Game::Vehicle::VehicleStatus>();
    status->Health.Max = 1000.0f;
    status->Health.Current = 1000.0f;
    SetUpCarDamage(*status, *root);
    // The solid body feels the water.
    vehicle->WaterSensor = statusObject->AddComponent<Game::Character::WaterSensor>();

    // Closes the gap under the solid body: with its centre at 0.2 and a height of 0.4, it runs
    // from the ground up to where the status box begins. While the wheels are switched off, this
    // is the solid part that reaches the ground. It is narrower and 0.6 shorter than the body.
    const Ref<GameObject> substrate = Child(root, "Substrate", Vector3(0.0f, kBodyBottom * 0.5f, 0.0f));
    substrate->AddComponent<engine::physics::BoxCollider>()->size = Vector3(1.6f, kBodyBottom, kLength - 0.6f);
    vehicle->VehicleSubstrateColider = substrate;

    const std::string paintName = "Body " + std::string(model.car);
    const Ref<GameObject> shell = Child(root, "Body", Vector3::zero());
    const Ref<MeshRenderer> lower = Shape(shell, "Lower Body", Vector3(0.0f, 0.7f, 0.0f),
                                          Vector3(2.0f * kCarHalfWidth, 0.6f, kLength), Paint(model.bodyColors.front(), paintName));
    // Spans 0.95 to 1.45 in height, so it sinks 0.05 into the lower body, leaving no gap, and ends
    // at the source box's top.
    Shape(shell, "Cabin", Vector3(0.0f, 1.2f, -0.2f), Vector3(1.6f, 0.5f, 2.2f), Paint(Color(0.55f, 0.7f, 0.8f, 1.0f)));
    vehicle->BodyRenderers = {lower};
    // Each colour becomes a material of its own, and all of them carry the same name as the paint
    // on the lower body and the closed doors, such as "Body Cervo". The first entry looks like the
    // starting paint but is a separate object.
    for (const Color& color : model.bodyColors)
        vehicle->BodyMaterials.push_back(Paint(color, paintName));
    // True for the Cervo with its three colours, false for the models with one, which have nothing
    // to switch to.
    vehicle->Tuning = model.bodyColors.size() > 1;

    // The closed doors of a parked car; the interior's animated doors stand in while someone drives.
    const Ref<GameObject> simple = Child(root, "SimpleModel", Vector3::zero());
    const auto doorPaint = Paint(model.bodyColors.front(), paintName);
    Door(simple, "LeftDoor", -1.0f, doorPaint);
    Door(simple, "RightDoor", 1.0f, doorPaint);
    vehicle->SimpleModel = simple;

    AddWheels(root, *vehicle);
    AddPoints(root, *vehicle);
    // This and the two prefabs below are looked up now, so their templates must be registered
    // before a car is built. The interior and the sounds are kept as components and not as
    // objects, and the interior is found by its base type.
    vehicle->VehicleControllerPrefab = engine::Templates::Get(kCarControllerTemplate);
    vehicle->VehicleSpecificPrefab = engine::Templates::Get(model.interior)->GetComponent<Game::Vehicle::VehicleSpecific>();
    vehicle->SoundsPrefab = engine::Templates::Get(kCarSoundsTemplate)->GetComponent<Game::Vehicle::VehicleSound>();
    vehicle->MaxSpeed = model.maxSpeed;
    vehicle->Acceleration = model.acceleration;
    vehicle->TransformerChangerItemID = model.transformerItem;
    vehicle->ExitLeftMinDistance = 1.5f;
    vehicle->ExitRightMinDistance = 1.5f;
    return root;
}

// The player robot's car form, in the robot's red.
const Model& TransformerCarModel() {
    // Kept out of Models() because the loop over that list would build it as a plain DrivableCar.
    // With no clips of its own it drives on the shared sounds, and the omitted last field leaves
    // its transformer item at 0.
    static const Model model{"TransformerCarInterior", "TransformerCar", VehicleList::MuscleCar,
                             {{0.75f, 0.2f, 0.15f, 1.0f}}, {}, 150.0f, 1.1f};
    return model;
}

Ref<GameObject> BuildTransformerCar() {
    // The special kind takes the place of DrivableCar on the root, so the car still has a single
    // vehicle component.
    const Ref<GameObject> root = BuildCar<Game::Vehicle::DrivableCarForTransformer>(TransformerCarModel());
    root->AddComponent<Game::Vehicle::CarTransformer>();
    return root;
}

// The enemy transformer car, in a robot's gunmetal: a car of the plain build that turns into the hostile
// robot it names.
const Model& EnemyTransformerCarModel() {
    // Separate from Models() because its builder has a further step after BuildCar. It shares the
    // VehicleList value of the player's car form, so that value alone does not tell the two apart.
    static const Model model{"EnemyTransformerCarInterior", "EnemyTransformerCar", VehicleList::MuscleCar,
                             {{0.3f, 0.3f, 0.36f, 1.0f}}, {}, 100.0f, 1.1f};
    return model;
}

Ref<GameObject> BuildEnemyTransformerCar() {
    const Ref<GameObject> root = BuildCar(EnemyTransformerCarModel());
    // Works on the finished car, after its vehicle, status and points are in place.
    AddEnemyTransformer(*root);
    return root;
}

}  // namespace

void RegisterVehicleTemplates() {
    // This one name stands for the whole set: if it is registered, none of the others is
    // attempted. Registering it elsewhere by itself would leave the cars missing.
    if (engine::Templates::IsRegistered(kCarControllerTemplate))
        return;
    // Templates that others look up come first: the sparks before the controller, and the
    // controller, the sounds and each interior before the car that uses them. Keep this order when
    // adding one.
    engine::Templates::Register(std::string(kCarScratchSparksTemplate), &BuildScratchSparks);
    engine::Templates::Register(std::string(kCarControllerTemplate), &BuildCarController);
    engine::Templates::Register(std::string(kCarSoundsTemplate), &BuildCarSounds);
    for (const Model& model : Models()) {
        // Capturing the row by reference is sound because the list is static and never changes. A
        // row from a temporary list would be gone by the time the builder runs later.
        engine::Templates::Register(model.interior, [&model] { return BuildInterior(model); });
        engine::Templates::Register(model.car, [&model] {
            const Ref<GameObject> car = BuildCar(model);
            // The siren is added to the finished car and is the only difference in build between
            // the listed models.
            if (model.name == VehicleList::Police)
                AddPoliceSiren(*car);
            return car;
        });
    }
    engine::Templates::Register(TransformerCarModel().interior, [] { return BuildInterior(TransformerCarModel()); });
    // The key is the public constant, while the object takes its name from the model's car field;
    // both read "TransformerCar" and should stay equal.
    engine::Templates::Register(std::string(kTransformerCarTemplate), &BuildTransformerCar);
    engine::Templates::Register(EnemyTransformerCarModel().interior,
                                [] { return BuildInterior(EnemyTransformerCarModel()); });
    engine::Templates::Register(std::string(kEnemyTransformerCarTemplate), &BuildEnemyTransformerCar);
}

}  // namespace content
