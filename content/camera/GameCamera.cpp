#include "content/camera/GameCamera.h"

#include "engine/render/Camera.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/modes/CameraManager.h"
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
#include "game/core/input/InputManager.h"
#include "game/core/input/ThirdPersonInput.h"

namespace content {

namespace {

constexpr int kConfigOrder = -100;
constexpr int kCameraManagerOrder = 1000;

template <class... Configs>
void ConfigsFirst() {
    (engine::SetExecutionOrder<Configs>(kConfigOrder), ...);
}

}  // namespace

void SetCameraExecutionOrders() {
    using namespace Game::Character::Config;
    ConfigsFirst<ThirdPersonConfig, ThirdPersonConfigBIG, ThirdPersonConfigGIANT, ThirdPersonConfigTANK,
                 CarConfig, FlyConfig, DeadConfig, CollisionConfig, EmptyConfig, RTSConfig, RPGConfig,
                 OrbitConfig, LookAtConfig, FPSConfig, DebugConfig>();
    engine::SetExecutionOrder<Game::Character::CameraManager>(kCameraManagerOrder);
}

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

    // Before the camera: the manager's first mode takes the collision singleton when it starts.
    const engine::Ref<engine::GameObject> collision = engine::GameObject::Create("CameraCollision", rootTransform);
    collision->AddComponent<Game::Character::Config::CollisionConfig>();
    collision->AddComponent<Game::Character::CollisionSystem::CameraCollision>();

    // Held inactive until its designer values are set and the modes are in place: the manager starts
    // when its object becomes active.
    const engine::Ref<engine::GameObject> camera = engine::GameObject::Create("Camera", rootTransform);
    camera->SetActive(false);
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::render::Camera>();
    const auto manager = camera->AddComponent<Game::Character::CameraManager>();
    manager->CameraTarget = target;
    if (addModes)
        manager->ActivateModeOnStart = addModes(rootTransform);
    camera->SetActive(true);
    return root;
}

}  // namespace content
