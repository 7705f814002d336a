/*
 * Builds the motorbike and the bicycle, with the parts they share or spawn, and registers each as
 * a template. One shared builder makes the body of both from a table of numbers, and each kind's
 * own builder then adds its entry points, controller and looks. Those later steps find the
 * "Points" and "Body" children by name, so the shared builder has to make them first. The wreck,
 * the controllers, the sounds and the seat part are templates of their own, which the vehicle
 * builders look up by name, so registration puts them before the vehicles.
 */
#include "content/templates/TwoWheelers.h"

#include <memory>
#include <string>

#include "content/settings/Layers.h"
#include "content/templates/Explosions.h"
#include "content/templates/Vehicles.h"
#include "content/templates/VehicleParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/BoneShape.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/character/body/WaterSensor.h"
#include "game/vehicles/VehicleSound.h"
#include "game/vehicles/VehicleSource.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/BikeAnimatorController.h"
#include "game/vehicles/controllers/BikeController.h"
#include "game/vehicles/controllers/BikeTrigger.h"
#include "game/vehicles/controllers/MotorcicleHandsPositionController.h"
#include "game/vehicles/controllers/MotorcycleController.h"
#include "game/vehicles/controllers/SimpleWheelController.h"
#include "game/vehicles/controllers/SteeringWheels.h"
#include "game/vehicles/kinds/DrivableBike.h"
#include "game/vehicles/kinds/DrivableMotorcycle.h"
#include "game/vehicles/kinds/MotorcycleSpecific.h"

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

// Names used within this file alone: the vehicle builders reach these templates through them.
constexpr std::string_view kMotorbikeInteriorTemplate = "MotorbikeInterior";
constexpr std::string_view kMotorbikeSoundsTemplate = "MotorbikeSounds";
constexpr std::string_view kWreckTemplate = "TwoWheelerWreck";

// What tells the two apart, in metres, kilograms and km/h, in the vehicle's frame.
struct Build {
    // Names the root object; the template itself is registered under a separate constant.
    const char* name;
    Color paint;
    // Sizes the wheel collider and the tyre alike, and with wheelBase gives the whole length, 2 *
    // (wheelBase + wheelRadius).
    float wheelRadius;
    // The wheels' distance from the middle, front and back.
    float wheelBase;
    // Shared by the painted frame and the box that carries the status, so that what is seen and
    // what is hit stay equally wide.
    float frameWidth;
    // Height of the seat above the vehicle's origin; the rider skeleton's hips are placed at the
    // same height, so seat and rider move together.
    float seatHeight;
    float maxSpeed;
    // Serves as both the maximum and the starting health.
    float health;
};

// The values go by position, in the order of the fields above. The wheels stand at z = 0.72 and
// -0.72, and the whole length is 2 * (0.72 + 0.33) = 2.1 m.
const Build kMotorbike{"Motorbike", Color(0.1f, 0.25f, 0.7f, 1.0f), 0.33f, 0.72f, 0.36f, 0.95f, 130.0f, 300.0f};
// Shorter and much narrower than the motorbike: the whole length is 2 * (0.55 + 0.34) = 1.78 m.
const Build kBicycle{"Bicycle", Color(0.15f, 0.6f, 0.2f, 1.0f), 0.34f, 0.55f, 0.12f, 0.95f, 40.0f, 100.0f};
// The motorbike weighs what its controller makes it; the bicycle too, so that its hop stays a hop.
constexpr float kMass = 500.0f;
// Where the rig's hips sit above its root.
constexpr float kRigHipsHeight = 0.88f;

// The riding pose: thighs forward and a little down, shins down to the pegs or pedals, arms reaching for
// the handlebar. It guides the seat blend only: its bones have no boxes of their own.
Ref<engine::Transform> RiderSkeleton(const Ref<engine::Transform>& parent, const Vector3& hipsAt) {
    // Returns the rig's root rather than its hips, already posed and hanging under the given
    // parent.
    const Ref<engine::Transform> rig = engine::anim::HumanoidRig::Build(parent);
    // The rig is moved by its root, so the hips' own height is taken off: for hips wanted at 0.95
    // the root goes to 0.95 - 0.88 = 0.07.
    rig->SetLocalPosition(hipsAt - Vector3(0.0f, kRigHipsHeight, 0.0f));
    for (const Ref<engine::anim::BoneShape>& shape : rig->GetComponentsInChildren<engine::anim::BoneShape>(true))
        engine::Object::DestroyImmediate(shape);
    // The suffix completes the bone names, as in "hips/thigh.L/shin.L". A bone that is not found
    // is skipped and the rest of the pose is still set.
    for (const char* side : {".L", ".R"}) {
        if (const Ref<engine::Transform> thigh = rig->Find(std::string("hips/thigh") + side))
            thigh->SetLocalRotation(Quaternion::Euler(-75.0f, 0.0f, 0.0f));
        // The shin's turn adds to the thigh's, as both are about x: -75 + 80 = 5 degrees, so the
        // shin hangs almost straight down. Changing the thigh alone would swing the shin with it.
        if (const Ref<engine::Transform> shin = rig->Find(std::string("hips/thigh") + side + "/shin" + side))
            shin->SetLocalRotation(Quaternion::Euler(80.0f, 0.0f, 0.0f));
        // The same angle as the middle pose of the upper arms in BuildMotorbikeInterior, so the
        // rig and the hands controller agree when the bar is straight.
        if (const Ref<engine::Transform> arm = rig->Find(std::string("hips/spine/chest/upper_arm") + side))
            arm->SetLocalRotation(Quaternion::Euler(-65.0f, 0.0f, 0.0f));
    }
    return rig;
}

// Left in place of either two-wheeler through its status's DestroyReplace. The collider and the
// visible box have the same size and should be changed together.
Ref<GameObject> BuildWreck() {
    const Ref<GameObject> root = GameObject::Create(std::string(kWreckTemplate));
    root->SetLayer(layers::BigDynamic);
    root->AddComponent<engine::physics::Rigidbody>()->mass = 150.0f;
    root->AddComponent<engine::physics::BoxCollider>()->size = Vector3(0.4f, 0.5f, 1.6f);
    Shape(root, "Burnt Frame", Vector3::zero(), Vector3(0.4f, 0.5f, 1.6f), Paint(Color(0.1f, 0.09f, 0.08f, 1.0f)));
    return root;
}

// Builds the motorbike's driving controller, which the vehicle refers to as its
// VehicleControllerPrefab.
Ref<GameObject> BuildMotorcycleController() {
    const Ref<GameObject> root = GameObject::Create(std::string(kMotorcycleControllerTemplate));
    const Ref<Game::Vehicle::MotorcycleController> moto = root->AddComponent<Game::Vehicle::MotorcycleController>();
    // Each call adds another audio source to the same object, so the engine and the brake can
    // sound at once, each with its own volume and pitch. Neither starts by itself, and no clip is
    // set here.
    const auto source = [&root] {
        const Ref<engine::audio::AudioSource> audio = root->AddComponent<engine::audio::AudioSource>();
        audio->playOnAwake = false;
        audio->loop = true;
        audio->spatialBlend = 0.5f;
        return audio;
    };
    moto->EngineAudioSource = source();
    moto->BrakeAudioSource = source();
    moto->ScratchParticles = engine::Templates::Get(kCarScratchSparksTemplate);
    return root;
}

// The bicycle's counterpart to the motorcycle controller, with a second component on the same
// object for the rider's animation.
Ref<GameObject> BuildBikeController() {
    const Ref<GameObject> root = GameObject::Create(std::string(kBikeControllerTemplate));
    root->AddComponent<Game::Vehicle::BikeController>();
    root->AddComponent<Game::Vehicle::BikeAnimatorController>()->TimeToSit = 0.4f;
    return root;
}

// The motorbike's engine, one hum a gear, higher and thinner than a car's.
Ref<GameObject> BuildMotorbikeSounds() {
    const Ref<GameObject> root = GameObject::Create(std::string(kMotorbikeSoundsTemplate));
    const Ref<Game::Vehicle::VehicleSound> sounds = root->AddComponent<Game::Vehicle::VehicleSound>();
    // The order of EngineSounds is the order of the gears: the library clip comes first, then four
    // hums from low to high, five in all.
    sounds->GearShiftSound = ClipLibrary::Get("gear_shift");
    sounds->EngineSounds.push_back(ClipLibrary::Get("engine_motorbike"));
    // The pitch goes into the clip's name, as in "motorbike_105". The cast drops any fraction, so
    // pitches must differ in their whole part to get names of their own.
    for (const float hertz : {105.0f, 120.0f, 138.0f, 158.0f})
        sounds->EngineSounds.push_back(
            engine::audio::SoundSynth::EngineHum("motorbike_" + std::to_string(static_cast<int>(hertz)), hertz, 1.0f));
    return root;
}

// The part that holds what a ridden motorbike needs: the rider's skeleton, the turning handlebar,
// the arm poses and the taillight.
Ref<GameObject> BuildMotorbikeInterior() {
    const Ref<GameObject> root = GameObject::Create(std::string(kMotorbikeInteriorTemplate));
    root->SetLayer(layers::BigDynamic);
    const Ref<Game::Vehicle::MotorcycleSpecific> part = root->AddComponent<Game::Vehicle::MotorcycleSpecific>();
    part->Name = Game::Vehicle::VehicleList::MotoCrosser;
    part->HasRadio = false;
    // Sits at the part's origin, so that the hips' position given below reads in the vehicle's
    // frame.
    const Ref<GameObject> seat = Child(root, "Seat", Vector3::zero());
    RiderSkeleton(MakeRef(seat->transform()), Vector3(0.0f, kMotorbike.seatHeight, -0.25f));
    // The skeleton is given as the seat object, with the rig one level below it; the dead rider's
    // skeleton is the same one.
    part->Skeleton = MakeRef(seat->transform());
    part->SkeletonDead = part->Skeleton;
    part->PlayerDriverStatusPosition = Vector3(0.0f, 1.1f, -0.2f);
    // The same length that BuildTwoWheeler works out for the body, 2.1 m, taken from the same
    // numbers so that the two cannot drift apart.
    part->MaxLength = 2.0f * (kMotorbike.wheelBase + kMotorbike.wheelRadius);
    part->MaxHeight = 1.2f;
    part->MaxWidth = 0.8f;
    part->MaxLeanAngle = 30.0f;
    part->HelmAngle = 35.0f;

    const auto chrome = Paint(Color(0.75f, 0.75f, 0.78f, 1.0f));
    // The same place and bar size as the parked handlebar in BuildMotorbike, so that one can stand
    // in for the other without a jump. Move both together.
    const Ref<GameObject> helm = Child(root, "Helm", Vector3(0.0f, 1.05f, 0.5f));
    Shape(helm, "Bar", Vector3::zero(), Vector3(0.7f, 0.04f, 0.04f), chrome);
    part->Helm = helm;
    // At the height of a wheel standing on the ground, 0.33 m; the wheel collider's own object
    // sits 0.12 m higher, to leave room for the suspension.
    part->FrontWheelPoint = Child(root, "FrontWheelPoint", Vector3(0.0f, kMotorbike.wheelRadius, kMotorbike.wheelBase));
    const Ref<Game::Vehicle::MotorcicleHandsPositionController> hands =
        root->AddComponent<Game::Vehicle::MotorcicleHandsPositionController>();
    hands->SteeringWheel = MakeRef(helm->transform());
    // Taken from the helm's angle, so that the arms reach their end poses just as the bar reaches
    // its limit.
    hands->MaxSteeringAngle = part->HelmAngle;
    // Arms forward to the bar; into a turn the inner arm bends in and the outer one reaches.
    using Handler = Game::Vehicle::MotorcicleHandsPositionController::BoneHandler;
    // Fills the three poses of one bone: full left, straight and full right, as Euler angles in
    // degrees.
    const auto poses = [](Handler& handler, const Vector3& left, const Vector3& middle, const Vector3& right) {
        handler.TurnLeftState.Set(left);
        handler.MiddleState.Set(middle);
        handler.TurnRightState.Set(right);
    };
    // The two upper arms mirror each other. In a left turn the left one is at -50 and the right
    // one at -80 degrees; in a right turn they swap, and both pass through -65 when straight.
    poses(hands->LeftArm.Upperarm, Vector3(-50.0f, 0.0f, 0.0f), Vector3(-65.0f, 0.0f, 0.0f), Vector3(-80.0f, 0.0f, 0.0f));
    poses(hands->RightArm.Upperarm, Vector3(-80.0f, 0.0f, 0.0f), Vector3(-65.0f, 0.0f, 0.0f), Vector3(-50.0f, 0.0f, 0.0f));
    // The forearms mirror each other too: in a left turn the left elbow bends to -30 while the
    // right arm straightens to 0.
    poses(hands->LeftArm.Forearm, Vector3(-30.0f, 0.0f, 0.0f), Vector3(-15.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    poses(hands->RightArm.Forearm, Vector3(0.0f, 0.0f, 0.0f), Vector3(-15.0f, 0.0f, 0.0f), Vector3(-30.0f, 0.0f, 0.0f));
    // The spine leans 15 degrees forward in both poses; what steering adds is up to 8 degrees
    // about z.
    hands->spine.zeroSpinePosition = Vector3(15.0f, 0.0f, 0.0f);
    hands->spine.maxSpinePosition = Vector3(15.0f, 0.0f, 8.0f);
    part->HandsController = hands;

    const Ref<MeshRenderer> light =
        Shape(root, "Taillight", Vector3(0.0f, 0.8f, -0.95f), Vector3(0.14f, 0.08f, 0.04f), Paint(Color(1.0f, 0.08f, 0.05f, 1.0f)));
    // Built unlit: the object is hidden, and the list below gives the part its handle for showing
    // it.
    light->gameObject().SetActive(false);
    part->Taillights.push_back(MakeRef(light->gameObject()));
    part->GearShiftSound = ClipLibrary::Get("gear_shift");
    part->BrakeSound = ClipLibrary::Get("brake_squeal");
    part->GetOutAnimationTime = 3.0f;
    return root;
}

// Two wheels in line under the frame; the front one steers.
void AddWheels(const Ref<GameObject>& root, Game::Vehicle::DrivableVehicle& vehicle, const Build& build) {
    // Holds both wheels, with their colliders and models, so that they can be switched on and off
    // as one.
    const Ref<GameObject> wheels = Child(root, "Wheels", Vector3::zero());
    const auto rubber = Paint(Color(0.08f, 0.08f, 0.08f, 1.0f));
    const Ref<Game::Vehicle::SteeringWheels> steering = root->AddComponent<Game::Vehicle::SteeringWheels>();
    // The sign of z tells the front wheel from the rear one, both for the name and for the
    // steering list, so wheelBase must be above zero: at zero both would count as rear wheels and
    // none would steer.
    for (const float z : {build.wheelBase, -build.wheelBase}) {
        const std::string name = z > 0.0f ? "Wheel Front" : "Wheel Rear";
        // The hub starts 0.12 m higher than the tyre's radius, for the motorbike at 0.33 + 0.12 =
        // 0.45 m. The tyre thus begins 0.12 m clear of the ground, within the 0.2 m that the
        // suspension can travel.
        const Ref<GameObject> object = Child(wheels, name, Vector3(0.0f, build.wheelRadius + 0.12f, z));
        const Ref<engine::physics::WheelCollider> wheel = object->AddComponent<engine::physics::WheelCollider>();
        wheel->radius = build.wheelRadius;
        wheel->suspensionDistance = 0.2f;
        wheel->suspensionSpring = engine::physics::JointSpring{40000.0f, 4000.0f, 0.5f};
        wheel->sidewaysFriction.stiffness = 2.0f;
        // A plain object between the collider and the tyre. The wheel controller is given this one
        // to move, so the quarter turn of the tyre shape below it is kept.
        const Ref<GameObject> model = Child(object, name + " Model", Vector3::zero());
        // A cylinder stands along y, so a quarter turn about z lays its axle across the vehicle.
        // Its x and z sizes are the diameter, 0.66 m for the motorbike.
        Shape(model, "Tyre", Vector3::zero(), Vector3(2.0f * build.wheelRadius, 0.08f, 2.0f * build.wheelRadius), rubber,
              PrimitiveType::Cylinder)
            ->transform()
            .SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
        const Ref<Game::Vehicle::SimpleWheelController> controller =
            object->AddComponent<Game::Vehicle::SimpleWheelController>();
        controller->WheelModel = MakeRef(model->transform());
        controller->IsBikeWheel = true;
        if (z > 0.0f)
            steering->Wheels.push_back(wheel);
    }
    // Built switched off, with the stand below carrying the parked vehicle; the vehicle gets the
    // group's handle to switch it on.
    wheels->SetActive(false);
    vehicle.Wheels = wheels;
}

// Builds what both kinds have in common. Kind must derive from DrivableVehicle, as AddWheels takes
// it as one, and have the fields set here. The entry points and the controller are left to the
// caller, which finds "Points" and "Body" by name, so renaming either child breaks the callers.
template <class Kind>
Ref<GameObject> BuildTwoWheeler(const Build& build) {
    const Ref<GameObject> root = GameObject::Create(build.name);
    root->SetLayer(layers::BigDynamic);
    const Ref<engine::physics::Rigidbody> body = root->AddComponent<engine::physics::Rigidbody>();
    body->mass = kMass;
    body->angularDrag = 0.5f;
    const Ref<Kind> vehicle = root->AddComponent<Kind>();
    // From the front of one tyre to the back of the other: 2.1 m for the motorbike and 1.78 m for
    // the bicycle. The source box, the stand and the front trigger all follow from it.
    const float length = 2.0f * (build.wheelBase + build.wheelRadius);

    // Marks where the vehicle can be found from: a box from the ground up to 1.2 m, wider than the
    // frame. Being a trigger, it pushes nothing.
    const Ref<GameObject> source = Child(root, "Source", Vector3(0.0f, 0.6f, 0.0f));
    const Ref<engine::physics::BoxCollider> outline = source->AddComponent<engine::physics::BoxCollider>();
    outline->size = Vector3(0.8f, 1.2f, length);
    outline->isTrigger = true;
    source->AddComponent<Game::Vehicle::VehicleSource>();

    // The frame: clear of the ground by the wheels, so that only a fall brings it down, and low enough that
    // a body pressed down in a hard turn rests on it with its wheels' centres still above the ground.
    const Ref<GameObject> statusObject = Child(root, "Status", Vector3(0.0f, 0.55f, 0.0f));
    // Spans 0.375 to 0.725 m in height, just above the wheels' radius of 0.33 or 0.34 m.
    statusObject->AddComponent<engine::physics::BoxCollider>()->size =
        Vector3(build.frameWidth, 0.35f, 2.0f * build.wheelBase);
    const Ref<Game::Vehicle::VehicleStatus> status = statusObject->AddComponent<Game::Vehicle::VehicleStatus>();
    status->Health.Max = build.health;
    status->Health.Current = build.health;
    // Both are looked up here by name, so the wreck and the explosion must be registered before a
    // vehicle is built.
    status->DestroyReplace = engine::Templates::Get(kWreckTemplate);
    status->Explosion = engine::Templates::Get(kVehicleExplosionTemplate);
    vehicle->WaterSensor = statusObject->AddComponent<Game::Character::WaterSensor>();

    // The stand a parked two-wheeler rests on, wide enough that it does not tip.
    const Ref<GameObject> stand = Child(root, "Stand", Vector3(0.0f, 0.3f, 0.0f));
    // Reaches from the ground to 0.6 m and stops 0.2 m short of the tyres at each end: 1.7 m long
    // for the motorbike.
    stand->AddComponent<engine::physics::BoxCollider>()->size = Vector3(0.7f, 0.6f, length - 0.4f);
    vehicle->VehicleSubstrateColider = stand;

    const auto paint = Paint(build.paint);
    const Ref<GameObject> shell = Child(root, "Body", Vector3::zero());
    Shape(shell, "Frame", Vector3(0.0f, 0.55f, 0.0f), Vector3(build.frameWidth, 0.3f, 2.0f * build.wheelBase), paint);
    Shape(shell, "Seat", Vector3(0.0f, build.seatHeight, -0.25f), Vector3(0.3f, 0.08f, 0.45f),
          Paint(Color(0.1f, 0.1f, 0.1f, 1.0f)));
    Shape(shell, "Fork", Vector3(0.0f, 0.75f, build.wheelBase - 0.05f), Vector3(0.06f, 0.7f, 0.06f),
          Paint(Color(0.7f, 0.7f, 0.72f, 1.0f)));
    // Holds the painted frame alone; the seat and the fork keep their own colours. The frame is
    // found by its name, so it has to be made first.
    vehicle->BodyRenderers = {shell->transform().Find("Frame")->gameObject().GetComponent<MeshRenderer>()};

    AddWheels(root, *vehicle, build);
    // Lies at the vehicle's origin, so that the points below it read in the vehicle's frame.
    const Ref<GameObject> points = Child(root, "Points", Vector3::zero());
    // Set by hand, 0.1 m lower than the middle of the frame's box, instead of being left to follow
    // from the colliders.
    vehicle->VehiclePoints.CenterOfMass = MakeRef(Child(points, "CenterOfMass", Vector3(0.0f, 0.45f, 0.0f))->transform());
    vehicle->VehiclePoints.JumpOutPosition = MakeRef(Child(points, "JumpOut", Vector3(-1.4f, 0.0f, -0.4f))->transform());

    // On the sensors' layer, which meets bodies, props, vehicles and water but not the ground or walls: a
    // bank or a landing does not throw the rider, a wall does through the contact's speed.
    const Ref<GameObject> front = Child(root, "Front Trigger", Vector3(0.0f, 0.85f, length * 0.5f + 0.1f));
    front->SetLayer(layers::CollisionSensor);
    const Ref<engine::physics::BoxCollider> zone = front->AddComponent<engine::physics::BoxCollider>();
    zone->size = Vector3(0.5f, 0.4f, 0.25f);
    zone->isTrigger = true;
    const Ref<Game::Vehicle::BikeTrigger> bikeTrigger = front->AddComponent<Game::Vehicle::BikeTrigger>();
    // Starts disabled, and the vehicle gets its handle to enable it. The trigger box itself stays
    // on.
    bikeTrigger->SetEnabled(false);
    vehicle->BikeTrigger = bikeTrigger;
    vehicle->MaxSpeed = build.maxSpeed;
    vehicle->ExitLeftMinDistance = 1.2f;
    vehicle->ExitRightMinDistance = 1.2f;
    return root;
}

// Adds what the bicycle has no use for: entry from both sides, a pooled seat part, gear sounds and
// a handlebar for when it is parked.
Ref<GameObject> BuildMotorbike() {
    const Ref<GameObject> root = BuildTwoWheeler<Game::Vehicle::DrivableMotorcycle>(kMotorbike);
    const auto vehicle = root->GetComponent<Game::Vehicle::DrivableMotorcycle>();
    const Ref<GameObject> points = MakeRef(root->transform().Find("Points")->gameObject());
    // 0 on the side the vehicle counts as its left (its right axis), 1 on the other.
    for (const float x : {0.8f, -0.8f})
        vehicle->VehiclePoints.EnterFromPositions.push_back(
            MakeRef(Child(points, x > 0.0f ? "EnterFrom 0" : "EnterFrom 1", Vector3(x, 0.0f, -0.1f))->transform()));
    vehicle->VehicleControllerPrefab = engine::Templates::Get(kMotorcycleControllerTemplate);
    // The field takes the component on the template rather than its object, so the template is
    // read at once and must be registered by the time this runs. The same holds for the sounds
    // below.
    vehicle->VehicleSpecificPrefab =
        engine::Templates::Get(kMotorbikeInteriorTemplate)->GetComponent<Game::Vehicle::VehicleSpecific>();
    vehicle->SoundsPrefab = engine::Templates::Get(kMotorbikeSoundsTemplate)->GetComponent<Game::Vehicle::VehicleSound>();
    // The handlebar of a parked motorbike; the pooled part's own turns while someone rides.
    const Ref<GameObject> parked = Child(root, "SimpleModel", Vector3::zero());
    Shape(parked, "Bar", Vector3(0.0f, 1.05f, 0.5f), Vector3(0.7f, 0.04f, 0.04f), Paint(Color(0.75f, 0.75f, 0.78f, 1.0f)));
    vehicle->SimpleModel = parked;
    // Painted like the frame, but added after BodyRenderers was filled, so it is not in that list.
    Shape(MakeRef(root->transform().Find("Body")->gameObject()), "Tank", Vector3(0.0f, 0.98f, 0.2f),
          Vector3(0.34f, 0.22f, 0.5f), Paint(kMotorbike.paint));
    return root;
}

// The bicycle's animator: the rider's mounting and seated poses and the pedalling legs, on the rider
// skeleton that the player's skeleton takes the place of.
std::shared_ptr<engine::anim::AnimatorController> BikeAnimator() {
    using engine::anim::AnimationClip;
    using engine::anim::AnimatorConditionMode;
    using engine::anim::AnimatorControllerParameterType;
    auto controller = std::make_shared<engine::anim::AnimatorController>("Bicycle");
    // The transitions further down read Enter, Sit and Direction by these exact names, so a
    // parameter and its conditions must be renamed together.
    controller->AddParameter("Steer", AnimatorControllerParameterType::Float);
    controller->AddParameter("Direction", AnimatorControllerParameterType::Int);
    controller->AddParameter("Speed", AnimatorControllerParameterType::Float);
    controller->AddParameter("Revers", AnimatorControllerParameterType::Bool);
    controller->AddParameter("Sit", AnimatorControllerParameterType::Bool);
    controller->AddParameter("Enter", AnimatorControllerParameterType::Bool);
    // Makes a clip that swings the thighs around the seated angle of -75 degrees, the same as in
    // RiderSkeleton. A swing of 20 gives -95 to -55 degrees; a swing of 0 holds the legs still.
    const auto legs = [](const std::string& name, float length, float swing) {
        auto clip = std::make_shared<AnimationClip>(name, length, true);
        const Quaternion up = Quaternion::Euler(-75.0f - swing, 0.0f, 0.0f);
        const Quaternion down = Quaternion::Euler(-75.0f + swing, 0.0f, 0.0f);
        // The path starts below the bicycle's root, where the animator sits. The last key equals
        // the first, so the clip repeats without a jump.
        clip->SetRotationKeys("metarig/hips/thigh.L", {{0.0f, up}, {length * 0.5f, down}, {length, up}});
        // Half a turn behind the left leg, as on pedals: in the 0.8 s clip the left thigh is up at
        // 0 s and the right one at 0.4 s.
        clip->SetRotationKeys("metarig/hips/thigh.R", {{0.0f, down}, {length * 0.5f, up}, {length, down}});
        return clip;
    };
    auto& machine = controller->AddLayer("Base Layer").stateMachine;
    // Idle and Sit hold the same still pose; they are separate states so that the transitions can
    // tell waiting from riding.
    machine.AddState("Idle", legs("Idle", 1.0f, 0.0f));
    machine.AddState("Enter", legs("Enter", 1.0f, 5.0f));
    machine.AddState("Sit", legs("Sit", 1.0f, 0.0f));
    machine.AddState("Pedal", legs("Pedal", 0.8f, 20.0f));
    machine.defaultState = "Idle";
    // Both states must have been added already, as they go by name. The transition is returned so
    // that its condition can be added in the same statement.
    const auto link = [&machine](const char* from, const char* to) -> engine::anim::AnimatorStateTransition& {
        auto& transition = machine.FindState(from)->AddTransition(to);
        transition.duration = 0.2f;
        return transition;
    };
    // The way through is Idle, Enter, Sit, and then back and forth between Sit and Pedal.
    link("Idle", "Enter").AddCondition(AnimatorConditionMode::If, 0.0f, "Enter");
    link("Enter", "Sit").AddCondition(AnimatorConditionMode::If, 0.0f, "Sit");
    // The legs pedal while Direction is exactly 1; with 0 or -1 the next condition takes them back
    // to Sit.
    link("Sit", "Pedal").AddCondition(AnimatorConditionMode::Equals, 1.0f, "Direction");
    link("Pedal", "Sit").AddCondition(AnimatorConditionMode::NotEqual, 1.0f, "Direction");
    // Comes last, once all the states, parameters and transitions it has to check are in place.
    controller->Validate();
    return controller;
}

Ref<GameObject> BuildBicycle() {
    const Ref<GameObject> root = BuildTwoWheeler<Game::Vehicle::DrivableBike>(kBicycle);
    const auto vehicle = root->GetComponent<Game::Vehicle::DrivableBike>();
    const Ref<GameObject> points = MakeRef(root->transform().Find("Points")->gameObject());
    vehicle->VehiclePoints.EnterFromPositions.push_back(
        MakeRef(Child(points, "EnterFrom 0", Vector3(-0.7f, 0.0f, -0.1f))->transform()));
    // Unlike the motorbike's, this skeleton belongs to the vehicle itself. It hangs directly under
    // the root, because the animator's bone paths start there.
    vehicle->metarig = RiderSkeleton(MakeRef(root->transform()), Vector3(0.0f, kBicycle.seatHeight, -0.25f));
    const Ref<engine::anim::Animator> animator = root->AddComponent<engine::anim::Animator>();
    animator->SetRuntimeAnimatorController(BikeAnimator());
    // Disabled until it is needed, so that a parked bicycle does not play its clips.
    animator->SetEnabled(false);
    vehicle->VehicleControllerPrefab = engine::Templates::Get(kBikeControllerTemplate);
    const auto steel = Paint(Color(0.7f, 0.7f, 0.72f, 1.0f));
    // One fixed handlebar that belongs to the body, 0.45 m ahead of the middle; there is no
    // separate helm as on the motorbike.
    Shape(MakeRef(root->transform().Find("Body")->gameObject()), "Bar", Vector3(0.0f, 1.1f, kBicycle.wheelBase - 0.1f),
          Vector3(0.55f, 0.03f, 0.03f), steel);
    return root;
}

}  // namespace

// The motorbike's name stands for the whole set: once it is registered, a further call changes
// nothing. A template added to this set belongs after the check, with the others.
void RegisterTwoWheelerTemplates() {
    if (engine::Templates::IsRegistered(kMotorbikeTemplate))
        return;
    // The shared vehicle and explosion templates come first, since the builders below look up
    // templates by name.
    RegisterVehicleTemplates();
    RegisterExplosionTemplates();
    // The parts go before the two vehicles that fetch them: BuildMotorbike, for one, needs the
    // wreck, its controller, its seat part and its sounds.
    engine::Templates::Register(std::string(kWreckTemplate), &BuildWreck);
    engine::Templates::Register(std::string(kMotorcycleControllerTemplate), &BuildMotorcycleController);
    engine::Templates::Register(std::string(kBikeControllerTemplate), &BuildBikeController);
    engine::Templates::Register(std::string(kMotorbikeSoundsTemplate), &BuildMotorbikeSounds);
    engine::Templates::Register(std::string(kMotorbikeInteriorTemplate), &BuildMotorbikeInterior);
    engine::Templates::Register(std::string(kMotorbikeTemplate), &BuildMotorbike);
    engine::Templates::Register(std::string(kBicycleTemplate), &BuildBicycle);
}

}  // namespace content
