/*
 * Assembles the game camera as a tree of objects under one root: input, collision, effects, the
 * camera with its manager, and the modes a caller supplies. BuildGameCamera sets the execution
 * orders first, then creates the parts in the order their start needs, and activates the camera
 * last. The caller's mode builder receives the root and returns the mode to start in.
 * AddThirdPersonModes fits that signature, while AddGameCameraModes adds further modes and returns
 * nothing.
 */
#include "content/camera/GameCamera.h"

#include "engine/render/Camera.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/config/CarConfig.h"
#include "game/camera/config/CollisionConfig.h"
#include "game/camera/config/DeadConfig.h"
#include "game/camera/config/DebugConfig.h"
#include "game/camera/config/EmptyConfig.h"
#include "game/camera/config/FPSConfig.h"
#include "game/camera/config/FlyConfig.h"
#include "game/camera/config/LookAtConfig.h"
#include "game/camera/config/OrbitConfig.h"
#include "game/camera/config/RPGConfig.h"
#include "game/camera/config/RTSConfig.h"
#include "game/camera/config/ThirdPersonConfig.h"
#include "game/camera/config/ThirdPersonConfigBIG.h"
#include "game/camera/config/ThirdPersonConfigGIANT.h"
#include "game/camera/config/ThirdPersonConfigTANK.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/effects/ExplosionCFX.h"
#include "game/camera/effects/Fall.h"
#include "game/camera/effects/FireKick.h"
#include "game/camera/effects/Stomp.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/modes/DeadCameraMode.h"
#include "game/camera/modes/EmptyCameraMode.h"
#include "game/camera/modes/FlyCameraMode.h"
#include "game/camera/modes/ShopCameraMode.h"
#include "game/camera/modes/ThirdPersonCameraMode.h"
#include "game/camera/modes/ThirdPersonCameraModeBIG.h"
#include "game/camera/modes/ThirdPersonCameraModeGIANT.h"
#include "game/camera/modes/ThirdPersonCameraModeTANK.h"
#include "game/camera/modes/VehicleCameraMode.h"
#include "game/camera/utilities/CursorLocking.h"
#include "game/core/input/InputManager.h"
#include "game/core/input/ThirdPersonInput.h"

namespace content {

namespace {

// Lower numbers run first, so configs come before scripts at the default order of 0 and the
// manager comes after them. A target moved by such a script has thus already moved when the
// manager runs in the same phase of the frame.
constexpr int kConfigOrder = -100;
constexpr int kCameraManagerOrder = 1000;

// The fold makes one call per type in the pack. The order belongs to the type, not to an object.
template <class... Configs>
void ConfigsFirst() {
    (engine::SetExecutionOrder<Configs>(kConfigOrder), ...);
}

// The effect manager with the effects whose springs need designer values: an effect the manager adds on
// demand would start with none.
void AddCameraEffects(const engine::Ref<engine::Transform>& root) {
    using namespace Game::Character::CameraEffects;
    // The effects share the manager's object and get their values right after they are added,
    // before the camera object is even created.
    const engine::Ref<engine::GameObject> effects = engine::GameObject::Create("CameraEffects", root);
    effects->AddComponent<EffectManager>();

    const auto fall = effects->AddComponent<Fall>();
    fall->Mass = 1.0f;
    fall->Strength = 150.0f;
    fall->Damping = 12.0f;
    fall->Force = 1.5f;
    fall->ForceFrames = 3;
    fall->FadeIn = 0.05f;
    fall->FadeOut = 0.4f;

    const auto stomp = effects->AddComponent<Stomp>();
    stomp->Mass = 1.0f;
    stomp->Distance = 0.3f;
    stomp->Strength = 120.0f;
    stomp->Damping = 6.0f;

    const auto explosion = effects->AddComponent<ExplosionCFX>();
    explosion->Mass = 1.0f;
    explosion->Distance = 0.5f;
    explosion->Strength = 100.0f;
    explosion->Damping = 5.0f;
    explosion->Size = 2.0f;

    const auto kick = effects->AddComponent<FireKick>();
    kick->Length = 0.3f;
    kick->KickTime = 0.05f;
}

// Gives each mode an object of its own under the root. The configs are added first, left to right,
// so they are already beside the mode when it is created; an empty pack adds none. The result is
// handed back as the base type, which is what the manager's starting mode takes.
template <class Mode, class... Configs>
engine::Ref<Game::Character::Modes::CameraMode> AddMode(const engine::Ref<engine::Transform>& root,
                                                        const char* name) {
    const engine::Ref<engine::GameObject> object = engine::GameObject::Create(name, root);
    (object->AddComponent<Configs>(), ...);
    return engine::Ref<Game::Character::Modes::CameraMode>(object->AddComponent<Mode>());
}

}  // namespace

// Must run before the components it names are created, which is why BuildGameCamera calls it
// first. Repeating it sets the same numbers again. A new config type has to join this list, or it
// runs at the default order.
void SetCameraExecutionOrders() {
    using namespace Game::Character::Config;
    ConfigsFirst<ThirdPersonConfig, ThirdPersonConfigBIG, ThirdPersonConfigGIANT, ThirdPersonConfigTANK,
                 CarConfig, FlyConfig, DeadConfig, CollisionConfig, EmptyConfig, RTSConfig, RPGConfig,
                 OrbitConfig, LookAtConfig, FPSConfig, DebugConfig>();
    engine::SetExecutionOrder<Game::Character::CameraManager>(kCameraManagerOrder);
}

// An empty `addModes` is allowed and leaves the manager's starting mode unset here. The caller
// gets the root, under which everything built here hangs.
engine::Ref<engine::GameObject> BuildGameCamera(
    const engine::Ref<engine::Transform>& target,
    const std::function<engine::Ref<Game::Character::Modes::CameraMode>(
        const engine::Ref<engine::Transform>& root)>& addModes) {
    SetCameraExecutionOrders();
    const engine::Ref<engine::GameObject> root = engine::GameObject::Create("GameCamera");
    const engine::Ref<engine::Transform> rootTransform = engine::MakeRef(root->transform());

    // The preset goes first, so the hub finds it when it is created.
    const engine::Ref<engine::GameObject> input = engine::GameObject::Create("CameraInput", rootTransform);
    input->AddComponent<Game::Character::Input::ThirdPersonInput>();
    input->AddComponent<Game::Character::Input::InputManager>();
    // On the desktop the pointer turns the camera: locked while playing, freed by Escape, locked again by a
    // click on the game view.
    const auto pointer = input->AddComponent<Game::Character::Utils::CursorLocking>();
    pointer->LockCursor = true;
    pointer->LockOnClick = true;

    // Before the camera: the manager's first mode takes the collision singleton when it starts.
    const engine::Ref<engine::GameObject> collision =
        engine::GameObject::Create("CameraCollision", rootTransform);
    // The config goes on ahead of the collision component, so it is already on the object when
    // that one is created.
    collision->AddComponent<Game::Character::Config::CollisionConfig>();
    collision->AddComponent<Game::Character::CollisionSystem::CameraCollision>();
    AddCameraEffects(rootTransform);

    // Held inactive until its designer values are set and the modes are in place: the manager starts
    // when its object becomes active.
    const engine::Ref<engine::GameObject> camera = engine::GameObject::Create("Camera", rootTransform);
    camera->SetActive(false);
    // Set while the object is still inactive, so the camera already carries the tag when it comes
    // to life.
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::render::Camera>();
    const auto manager = camera->AddComponent<Game::Character::CameraManager>();
    manager->CameraTarget = target;
    // Calling an empty std::function throws, hence the test. The modes hang from the root rather
    // than from the camera, so they neither move with it nor share its inactive state.
    if (addModes)
        manager->ActivateModeOnStart = addModes(rootTransform);
    // The manager can start from here on, so a change to its target or first mode that must be in
    // place at the start belongs above this line.
    camera->SetActive(true);
    return root;
}

// None of these modes is returned, so none can become the starting mode through this function. A
// mode builder can call it and then return the mode it gets from AddThirdPersonModes.
void AddGameCameraModes(const engine::Ref<engine::Transform>& root) {
    using namespace Game::Character::Config;
    AddMode<Game::GlobalComponent::VehicleCameraMode, CarConfig>(root, "Vehicle");
    AddMode<Game::GlobalComponent::FlyCameraMode, FlyConfig>(root, "Fly");
    AddMode<Game::Character::Modes::DeadCameraMode, DeadConfig>(root, "Dead");
    // The one mode added without a config.
    AddMode<Game::Character::Modes::ShopCameraMode>(root, "Shop");
    AddMode<Game::Character::Modes::EmptyCameraMode, EmptyConfig>(root, "Empty");
}

// Adds four third-person variants and returns the plain one, ready to be the starting mode. Each
// variant pairs its own mode type with its own config type on a separate object, so tuning one
// leaves the others as they are.
engine::Ref<Game::Character::Modes::CameraMode> AddThirdPersonModes(
    const engine::Ref<engine::Transform>& root) {
    using namespace Game::Character::Modes;
    using namespace Game::Character::Config;
    const auto robot = AddMode<ThirdPersonCameraMode, ThirdPersonConfig>(root, "ThirdPerson");
    AddMode<ThirdPersonCameraModeBIG, ThirdPersonConfigBIG>(root, "ThirdPersonBIG");
    AddMode<ThirdPersonCameraModeGIANT, ThirdPersonConfigGIANT>(root, "ThirdPersonGIANT");
    AddMode<ThirdPersonCameraModeTANK, ThirdPersonConfigTANK>(root, "ThirdPersonTANK");
    return robot;
}

}  // namespace content
