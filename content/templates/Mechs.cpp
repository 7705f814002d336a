/*
 * Builds two walking mechs from box and cylinder shapes, one Build record per model, and registers
 * them with the guns, controllers and interiors they refer to. BuildMech puts a rigid body and the
 * DrivableMech on a root object, then passes that component through AddBody, AddColliders and
 * AddPoints, which fill in its references as they create the children. AddBody also writes the
 * names of the hull, hips and knees into a MechRig, from which the walking animator is made
 * afterwards. The builders look up other templates by name and use the result at once, so the
 * guns, controllers and interiors have to be registered before a mech is built.
 */
#include "content/templates/Mechs.h"

#include <memory>
#include <string>
#include <vector>

#include "content/animators/MechWalker.h"
#include "content/settings/Layers.h"
#include "content/templates/Projectiles.h"
#include "content/templates/Wrecks.h"
#include "content/templates/VehicleParts.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/character/body/WaterSensor.h"
#include "game/vehicles/VehicleSource.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/mechs/DrivableMech.h"
#include "game/vehicles/mechs/MechAnimationController.h"
#include "game/vehicles/mechs/MechBigfootController.h"
#include "game/vehicles/mechs/MechGunController.h"
#include "game/vehicles/mechs/MechSpiderController.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "game/weapons/ranged/RangedWeapon.h"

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
using engine::Transform;
using engine::Vector3;
using engine::audio::ClipLibrary;
using engine::render::PrimitiveType;

// A mech's build: where its hull stands and how its legs are laid out.
struct Build {
    // The three names are keys in the template registry, so the controller's name must match the
    // one RegisterMechTemplates registers from the header's constants.
    const char* name;
    const char* interior;
    const char* controller;
    Game::Vehicle::VehicleList model;
    // Selects the raised origin, the turret, the numbered leg names and the animation controller's
    // spider mode.
    bool spider;
    // Metres above the origin.
    float hullHeight;
    // Hip height less leg length must give the feet's level under the origin: 2.2 - 2.2 = 0 for
    // Bigfoot, 0.4 - 1.4 = -1 for the spider, which is minus kSpiderOriginHeight.
    float hipHeight;
    float legLength;
    // Hips, in the mech's frame.
    std::vector<Vector3> hips;
    Color paint;
};

// The record is a function-local static, made on the first call and alive until the program ends,
// so the registered builders can keep a pointer to it.
const Build& Bigfoot() {
    static const Build build{"MechBigfoot", "MechBigfootInterior", "MechBigfootController",
                             Game::Vehicle::VehicleList::Bigfoot, false, 3.0f, 2.2f, 2.2f,
                             {{-0.8f, 0.0f, 0.0f}, {0.8f, 0.0f, 0.0f}}, Color(0.45f, 0.5f, 0.4f, 1.0f)};
    return build;
}

// The order of the hips gives the legs their numbers: 0 and 1 are the front pair at -Z, 2 and 3
// the rear pair, going round the body so that 0 and 2 are diagonal.
const Build& Spider() {
    static const Build build{"MechSpider", "MechSpiderInterior", "MechSpiderController",
                             Game::Vehicle::VehicleList::Spider, true, 1.2f, 0.4f, 1.4f,
                             {{-1.0f, 0.0f, -0.9f}, {1.0f, 0.0f, -0.9f}, {1.0f, 0.0f, 0.9f}, {-1.0f, 0.0f, 0.9f}},
                             Color(0.55f, 0.35f, 0.2f, 1.0f)};
    return build;
}

// The origin above the feet.
float OriginHeight(const Build& build) {
    // Negated, this is the ground's height in the mech's frame, -1 for the spider and 0 for
    // Bigfoot; AddColliders starts its boxes there.
    return build.spider ? kSpiderOriginHeight : 0.0f;
}

// A point facing the mech's backward axis, the way its guns fire.
Ref<Transform> Muzzle(const Ref<GameObject>& parent, const std::string& name, const Vector3& at) {
    const Ref<GameObject> point = Child(parent, name, at);
    // Half a turn about Y makes the point's forward axis (+Z) run along the mech's -Z.
    point->transform().SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    return MakeRef(point->transform());
}

Ref<GameObject> BuildLasergun() {
    const Ref<GameObject> object = GameObject::Create(std::string(kMechLasergunTemplate));
    // The child takes its name from the weapon class's own constant, so the two can't drift apart.
    GameObject::Create(std::string(Game::Weapons::RangedWeapon::MuzzleName), MakeRef(object->transform()))
        ->transform()
        .SetLocalPosition(Vector3(0.0f, 0.0f, 0.3f));
    Shape(object, "Barrel", Vector3(0.0f, 0.0f, 0.1f), Vector3(0.12f, 0.25f, 0.12f), Color(0.2f, 0.2f, 0.22f, 1.0f),
          PrimitiveType::Cylinder);
    // The cylinder's length runs along its Y axis; the quarter turn about X lays it along the line
    // of fire. Find succeeds because Shape has just added "Barrel" directly under the gun.
    object->transform().Find("Barrel")->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    const auto gun = object->AddComponent<Game::Weapons::RangedWeapon>();
    gun->Name = "MechLasergun";
    gun->Type = Game::Weapons::WeaponTypes::Bullet;
    gun->RangedWeaponType = Game::Weapons::RangedWeaponType::Lasergun;
    gun->ShotSfx = Game::Weapons::ShotSFXType::Laser;
    gun->SoundAttack = ClipLibrary::Get("gunshot_heavy");
    gun->SoundHit = ClipLibrary::Get("bullet_hit");
    gun->RechargeSound = ClipLibrary::Get("reload");
    gun->Tracer = object;
    gun->Damage = 30.0f;
    gun->AttackDistance = 120.0f;
    gun->AttackDelay = 0.2f;
    gun->ScatterAngle = 0.5f;
    // The mech's own power: no stock to run dry.
    gun->IsFiniteAmmo = false;
    // Capacity and count are set to the same number so that the gun starts with a full cartridge;
    // change them together.
    gun->AmmoCartridgeCapacity = 30;
    gun->ammoInCartridgeCount = 30;
    gun->RechargeDelay = 1.5f;
    return object;
}

Ref<GameObject> BuildLauncher() {
    const Ref<GameObject> object = GameObject::Create(std::string(kMechLauncherTemplate));
    // Mounted, the launcher shoots from the mech's launcher point instead; this one serves it until then.
    GameObject::Create(std::string(Game::Weapons::RangedWeapon::MuzzleName), MakeRef(object->transform()));
    const auto launcher = object->AddComponent<Game::Weapons::RangeWeaponProjectile>();
    launcher->Name = "MechLauncher";
    launcher->Type = Game::Weapons::WeaponTypes::Rocket;
    launcher->ShotSfx = Game::Weapons::ShotSFXType::Gun;
    launcher->SoundAttack = ClipLibrary::Get("rocket_launch");
    launcher->RechargeSound = ClipLibrary::Get("reload");
    // The rocket is handed over by template name, not as an object, so RegisterMechTemplates has
    // to see that this name is registered.
    vehicle_parts::SetLauncherShots(*launcher, {std::string(kRocketTemplate), 40.0f, 120.0f, 1.0f, 2.0f});
    return object;
}

Ref<GameObject> BuildGuns() {
    const Ref<GameObject> object = GameObject::Create(std::string(kMechGunsTemplate));
    const auto audio = object->AddComponent<engine::audio::AudioSource>();
    audio->playOnAwake = false;
    audio->spatialBlend = 0.8f;
    const auto guns = object->AddComponent<Game::Mech::MechGunController>();
    guns->audioSource = audio;
    // Both prefabs are components of registered templates, and the result of Get is used without a
    // check, so the lasergun and the launcher must be registered before this builder runs.
    guns->RangedWeaponPrefab = engine::Templates::Get(kMechLasergunTemplate)->GetComponent<Game::Weapons::RangedWeapon>();
    guns->LauncherPrefab =
        engine::Templates::Get(kMechLauncherTemplate)->GetComponent<Game::Weapons::RangeWeaponProjectile>();
    return object;
}

// Holds the set-up common to both models, whose controller classes have these fields under the
// same names. The controller is returned so that the caller can add what is special to its model.
template <class Controller>
Ref<Controller> AddController(const Ref<GameObject>& object, const char* preset) {
    const auto controller = object->AddComponent<Controller>();
    const auto audio = object->AddComponent<engine::audio::AudioSource>();
    // The source stays silent when the object wakes and has no clip yet; the clips are given to
    // the controller below.
    audio->playOnAwake = false;
    audio->loop = false;
    audio->spatialBlend = 0.7f;
    controller->EngineAudioSource = audio;
    controller->CameraModeType = Game::Character::Modes::Type::ThirdPerson;
    controller->ConfigName = preset;
    // One bit per layer that counts as ground. BigDynamic, the layer of the mech's own root, is
    // left out, so a check with this mask can't take that for ground. BuildMech gives its
    // animation controller the same three layers; keep the two masks alike.
    controller->GroundMask = (1 << layers::Terrain) | (1 << layers::SimpleStaticObject) |
                             (1 << layers::ComplexStaticObject);
    controller->FootStepsClip = ClipLibrary::Get("mech_step");
    controller->IdleClip = ClipLibrary::Get("mech_idle");
    controller->StadUp = ClipLibrary::Get("transformation");
    controller->SitDown = ClipLibrary::Get("mech_sit_down");
    return controller;
}

Ref<GameObject> BuildBigfootController() {
    const Ref<GameObject> object = GameObject::Create(std::string(kMechBigfootControllerTemplate));
    const auto controller = AddController<PalmoraGames::Mech::MechBigfootController>(object, "BigFoot");
    // The turn clips are set here and not in AddController because the spider's builder sets none.
    controller->toSideRotation = ClipLibrary::Get("mech_turn");
    controller->toBackRotation = ClipLibrary::Get("mech_turn");
    return object;
}

Ref<GameObject> BuildSpiderController() {
    const Ref<GameObject> object = GameObject::Create(std::string(kMechSpiderControllerTemplate));
    AddController<PalmoraGames::Mech::MechSpiderController>(object, "MechSpider");
    return object;
}

Ref<GameObject> BuildInterior(const Build& build) {
    const Ref<GameObject> object = GameObject::Create(build.interior);
    object->SetLayer(layers::BigDynamic);
    const auto part = object->AddComponent<Game::Vehicle::VehicleSpecific>();
    part->Name = build.model;
    part->HasRadio = false;
    // The same point as the centre of the hull and of the "Status" box in AddColliders, so a
    // change of hull height moves them together.
    part->PlayerDriverStatusPosition = Vector3(0.0f, build.hullHeight, 0.0f);
    // Measured from the feet, hence the added origin height: 3 + 1 + 0 = 4 m for Bigfoot, 1.2 + 1
    // + 1 = 3.2 m for the spider.
    part->MaxHeight = build.hullHeight + 1.0f + OriginHeight(build);
    part->MaxLength = 3.0f;
    part->MaxWidth = 3.0f;
    return object;
}

// A leg from its hip down to its foot: the hip and the knee are what the clips bend.
void AddLeg(const Ref<GameObject>& root, const Build& build, const Vector3& hipAt, const std::string& suffix,
            MechRig& rig, bool left) {
    const Color steel(0.3f, 0.3f, 0.32f, 1.0f);
    // The thigh and the shin are each half the leg, so the knee is at its middle.
    const float half = build.legLength * 0.5f;
    const Ref<GameObject> hip = Child(root, "Hip" + suffix, hipAt + Vector3(0.0f, build.hipHeight, 0.0f));
    // Shapes are placed by their centre, so the box hangs a quarter of the leg below the hip: with
    // Bigfoot's half of 1.1 it is centred at -0.55 and ends at -1.1, where the knee starts.
    Shape(hip, "Thigh", Vector3(0.0f, -half * 0.5f, 0.0f), Vector3(0.4f, half, 0.4f), build.paint);
    // The knee is a child of the hip, so turning the hip swings the whole leg, while turning the
    // knee moves just the shin and the foot.
    const Ref<GameObject> knee = Child(hip, "Knee" + suffix, Vector3(0.0f, -half, 0.0f));
    Shape(knee, "Shin", Vector3(0.0f, -half * 0.5f, 0.0f), Vector3(0.35f, half, 0.35f), steel);
    // Raising the centre by half the foot's 0.2 height puts the sole exactly at the leg's end. The
    // shift to -Z makes the toes stick out to the front.
    Shape(knee, "Foot", Vector3(0.0f, -half + 0.1f, -0.15f), Vector3(0.7f, 0.2f, 1.0f), steel);
    (left ? rig.leftHips : rig.rightHips).push_back("Hip" + suffix);
    // The rig refers to joints by name, so these strings must stay equal to the names given to the
    // objects above.
    rig.knees.push_back("Knee" + suffix);
}

// The guns and the launcher on the part that carries them (the hull, or the spider's turret).
void AddArms(const Ref<GameObject>& carrier, Game::Mech::DrivableMech& mech) {
    const Color dark(0.18f, 0.18f, 0.2f, 1.0f);
    // The first pass, at -1, makes the L pod and LasergunPoint1; the second, at +1, makes the R
    // pod and LasergunPoint2.
    for (const float side : {-1.0f, 1.0f}) {
        Shape(carrier, side < 0.0f ? "GunPod L" : "GunPod R", Vector3(side * 1.45f, 0.0f, -0.3f),
              Vector3(0.5f, 0.5f, 1.4f), dark);
        // The muzzle lies in the pod's front face: centre -0.3 less half the length of 1.4 gives
        // -1.0. Move it along if the pod's size changes.
        const Ref<Transform> point =
            Muzzle(carrier, side < 0.0f ? "LasergunPoint1" : "LasergunPoint2", Vector3(side * 1.45f, 0.0f, -1.0f));
        (side < 0.0f ? mech.LasergunPoint1 : mech.LasergunPoint2) = point;
    }
    const Ref<GameObject> rack = Child(carrier, "LauncherRack", Vector3(0.0f, 0.9f, 0.2f));
    Shape(rack, "Rack", Vector3::zero(), Vector3(0.8f, 0.4f, 1.0f), dark);
    // The rack's front face is at -0.5, so rockets start 0.2 m ahead of it.
    mech.LauncherPoint1 = Muzzle(rack, "LauncherPoint1", Vector3(0.0f, 0.0f, -0.7f));
}

void AddBody(const Ref<GameObject>& root, const Build& build, Game::Mech::DrivableMech& mech, MechRig& rig) {
    const Ref<GameObject> hull = Child(root, "Hull", Vector3(0.0f, build.hullHeight, 0.0f));
    Shape(hull, "Cockpit", Vector3::zero(), Vector3(2.4f, 1.4f, 2.2f), build.paint);
    // The rig gets the same name and height as the hull object created above; change them
    // together.
    rig.hull = "Hull";
    rig.hullHeight = build.hullHeight;
    // Whatever must turn with the guns hangs on the carrier. For Bigfoot that is the hull itself;
    // for the spider it is the turret, so the cockpit and the legs stay put while the visor, pods
    // and rack turn.
    Ref<GameObject> carrier = hull;
    if (build.spider) {
        carrier = Child(hull, "Turret", Vector3(0.0f, 0.5f, 0.0f));
        mech.rotatedPart = MakeRef(carrier->transform());
    }
    // The visor marks the front, on the backward axis.
    Shape(carrier, "Visor", Vector3(0.0f, 0.3f, -1.12f), Vector3(1.6f, 0.35f, 0.05f), Color(0.1f, 0.6f, 0.9f, 1.0f));
    AddArms(carrier, mech);
    // Suffixes for a mech that is no spider, taken in the order of its hips, so such a build may
    // have at most four. The spider's legs are called ".0" to ".3" instead.
    const char* names[] = {".L", ".R", ".BR", ".BL"};
    // The last argument sorts the legs into the two groups that step in turn. Bigfoot's hips have
    // z = 0, so x alone decides: -0.8 goes left, 0.8 right. The spider gets diagonal pairs: legs 0
    // (-1, -0.9) and 2 (1, 0.9) go to the left group, 1 and 3 to the right.
    for (size_t i = 0; i < build.hips.size(); ++i)
        AddLeg(root, build, build.hips[i], build.spider ? std::string(".").append(std::to_string(i)) : names[i], rig,
               build.hips[i].x < 0.0f ? build.hips[i].z <= 0.0f : build.hips[i].z > 0.0f);
}

void AddColliders(const Ref<GameObject>& root, const Build& build, Game::Mech::DrivableMech& mech) {
    const float bottom = -OriginHeight(build);
    // Wide feet keep the mech standing while nobody holds its rotation.
    const auto feet = root->AddComponent<engine::physics::BoxCollider>();
    // Half the box's height above the ground level, so its underside is level with the soles.
    feet->center = Vector3(0.0f, bottom + 0.3f, 0.0f);
    feet->size = Vector3(2.8f, 0.6f, 2.6f);

    const float top = build.hullHeight + 0.9f;
    // The outline spans from the feet to 0.2 m above the cockpit's roof: 0 to 3.9 centred at 1.95
    // for Bigfoot, -1 to 2.1 centred at 0.55 for the spider.
    const Ref<GameObject> source = Child(root, "Source", Vector3(0.0f, (bottom + top) * 0.5f, 0.0f));
    const auto outline = source->AddComponent<engine::physics::BoxCollider>();
    outline->size = Vector3(3.2f, top - bottom, 3.0f);
    // As a trigger the box reports overlaps without pushing anything away.
    outline->isTrigger = true;
    source->AddComponent<Game::Vehicle::VehicleSource>();

    const Ref<GameObject> statusObject = Child(root, "Status", Vector3(0.0f, build.hullHeight, 0.0f));
    // Solid, and as large as the visible cockpit, whose centre it shares.
    statusObject->AddComponent<engine::physics::BoxCollider>()->size = Vector3(2.4f, 1.4f, 2.2f);
    const auto status = statusObject->AddComponent<Game::Vehicle::VehicleStatus>();
    status->Health.Max = 3000.0f;
    status->Health.Current = 3000.0f;
    // Must come before the next line, which already moves the status's smoke point.
    SetUpCarDamage(*status, *root);
    status->SmokePoint->transform().SetLocalPosition(Vector3(0.0f, build.hullHeight + 0.7f, 0.5f));
    mech.WaterSensor = statusObject->AddComponent<Game::Character::WaterSensor>();
}

void AddPoints(const Ref<GameObject>& root, const Build& build, Game::Mech::DrivableMech& mech) {
    const Ref<GameObject> points = Child(root, "Points", Vector3::zero());
    // A metre above the origin, which is one metre above Bigfoot's feet but two above the
    // spider's.
    mech.VehiclePoints.CenterOfMass = MakeRef(Child(points, "CenterOfMass", Vector3(0.0f, 1.0f, 0.0f))->transform());
    // The driver sits in the hull.
    mech.VehiclePoints.EnterFromPositions.push_back(
        MakeRef(Child(points, "EnterFrom 0", Vector3(0.0f, build.hullHeight, 0.0f))->transform()));
    mech.ExitLeftMinDistance = kMechExitDistance;
    mech.ExitRightMinDistance = kMechExitDistance;
}

Ref<GameObject> BuildMech(const Build& build) {
    const Ref<GameObject> root = GameObject::Create(build.name);
    root->SetLayer(layers::BigDynamic);
    const auto body = root->AddComponent<engine::physics::Rigidbody>();
    body->mass = 4000.0f;
    body->angularDrag = 2.0f;
    const auto mech = root->AddComponent<Game::Mech::DrivableMech>();
    // Empty until AddBody fills it, which is why the animator is set up after the body.
    MechRig rig;
    AddBody(root, build, *mech, rig);
    AddColliders(root, build, *mech);
    AddPoints(root, build, *mech);
    const auto animator = root->AddComponent<engine::anim::Animator>();
    animator->SetRuntimeAnimatorController(MechWalkerController(rig));
    // Root motion lets the clips move the mech itself, and the AnimatePhysics mode below updates
    // them in step with the physics that moves its rigid body.
    animator->SetApplyRootMotion(true);
    animator->SetUpdateMode(engine::anim::AnimatorUpdateMode::AnimatePhysics);
    const auto animation = root->AddComponent<Game::Mech::MechAnimationController>();
    animation->isSpider = build.spider;
    animation->groundLayerMask = (1 << layers::Terrain) | (1 << layers::SimpleStaticObject) |
                                 (1 << layers::ComplexStaticObject);
    mech->AnimationController = animation;
    // These three are references to templates and not children of the mech, so its own hierarchy
    // holds no guns, controller or seat when it is built.
    mech->GunControllerPrefab = engine::Templates::Get(kMechGunsTemplate);
    mech->VehicleControllerPrefab = engine::Templates::Get(build.controller);
    mech->VehicleSpecificPrefab =
        engine::Templates::Get(build.interior)->GetComponent<Game::Vehicle::VehicleSpecific>();
    mech->DamagePerSpeed = 2.0f;
    return root;
}

}  // namespace

void RegisterMechTemplates() {
    // The guns' template stands for the whole set: if it is there, nothing below is registered
    // again. A template added to this function is covered by the same check.
    if (engine::Templates::IsRegistered(kMechGunsTemplate))
        return;
    // The launcher fires the rockets of the projectile weapons.
    if (!engine::Templates::IsRegistered(kRocketTemplate))
        RegisterProjectileTemplates();
    engine::Templates::Register(std::string(kMechLasergunTemplate), &BuildLasergun);
    engine::Templates::Register(std::string(kMechLauncherTemplate), &BuildLauncher);
    engine::Templates::Register(std::string(kMechGunsTemplate), &BuildGuns);
    engine::Templates::Register(std::string(kMechBigfootControllerTemplate), &BuildBigfootController);
    engine::Templates::Register(std::string(kMechSpiderControllerTemplate), &BuildSpiderController);
    // The loop goes over pointers to the static records, and the lambdas copy the pointer, so it
    // still holds when a builder runs after this function has returned.
    for (const Build* build : {&Bigfoot(), &Spider()}) {
        engine::Templates::Register(build->interior, [build] { return BuildInterior(*build); });
        engine::Templates::Register(build->name, [build] { return BuildMech(*build); });
    }
}

}  // namespace content
