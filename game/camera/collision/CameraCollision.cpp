/*
 * Fits a wanted camera placement to the walls around it in two stages. ProcessCollision first asks
 * targetCollision how much of the way from head to look-at point is free, then hands the
 * pulled-back point to the distance algorithm that the config names. Awake has to run before that,
 * since it fetches the config and builds the four helpers around it; Start then passes the near
 * clip plane to the scene camera. The static instance gives other code access to the component
 * that woke last.
 */
#include "game/camera/collision/CameraCollision.h"

#include <stdexcept>

#include "game/camera/config/CollisionConfig.h"
#include "game/camera/config/Config.h"
#include "game/camera/modes/CameraManager.h"

namespace Game::Character::CollisionSystem {

using engine::Ref;
using engine::Vector3;

Ref<CameraCollision> CameraCollision::instance;
const engine::StaticResetRegistrar CameraCollision::s_reset{&CameraCollision::ResetStatics};

void CameraCollision::ResetStatics() {
    instance = nullptr;
}

// The algorithms are held by unique_ptr and stay null in the copy, so an enabled copy must go
// through Awake before ProcessCollision is called on it.
CameraCollision::CameraCollision(const CameraCollision& other)
    : engine::Behaviour(other),
      sceneCamera(other.sceneCamera),
      config(other.config),
      Enabled(other.Enabled) {}

Ref<CameraCollision> CameraCollision::Instance() {
    return instance;
}

void CameraCollision::Awake() {
    instance = Ref<CameraCollision>(this);
    // Waking turns collision on even when the component was copied from a disabled one.
    Enabled = true;
    config = GetComponent<Config::CollisionConfig>();
    if (!config)
        throw std::runtime_error(gameObject().name() + " CameraCollision is missing CollisionConfig");
    targetCollision = std::make_unique<TargetCollision>(config);
    simpleCollision = std::make_unique<SimpleCollision>(config);
    sphericalCollision = std::make_unique<SphericalCollision>(config);
    volumetricCollision = std::make_unique<VolumetricCollision>(config);
}

void CameraCollision::Start() {
    // The manager may wake after this component, so its camera is taken only now.
    sceneCamera = CameraManager::Instance().SceneCamera;
    if (sceneCamera)
        sceneCamera->nearClipPlane = config->GetFloat("NearClipPlane");
}

void CameraCollision::OnDestroy() {
    // If a later component has already registered itself, destroying this one must leave that
    // registration alone.
    if (instance == Ref<CameraCollision>(this))
        instance = nullptr;
}

void CameraCollision::ProcessCollision(const Vector3& cameraTarget, const Vector3& targetHead,
                                       const Vector3& dir, float distance, float& collisionTarget,
                                       float& collisionDistance) {
    if (!Enabled) {
        collisionTarget = 1.0f;
        collisionDistance = distance;
        return;
    }
    collisionTarget = targetCollision->CalculateTarget(targetHead, cameraTarget);
    // The name is read on each call, so a changed selection takes effect without rebuilding
    // anything.
    const auto name = config->GetSelection("CollisionAlgorithm");
    // A throw below leaves collisionTarget already written and collisionDistance untouched.
    ViewCollision* algorithm = GetCollisionAlgorithm(name);
    if (!algorithm)
        throw std::runtime_error("Unknown camera collision algorithm '" + name.value_or("") + "'");
    // Blends from head to look-at point: with the head at 0, the look-at point at 2 and a fraction
    // of 0.75, the distance check starts at 1.5.
    const Vector3 start = cameraTarget * collisionTarget + targetHead * (1.0f - collisionTarget);
    collisionDistance = algorithm->Process(start, dir, distance);
}

// The match is exact and case-sensitive. The returned pointer stays owned by this component, and
// it is null for a valid name too until Awake has run.
ViewCollision* CameraCollision::GetCollisionAlgorithm(const std::optional<std::string>& name) const {
    if (!name)
        return nullptr;
    if (*name == "Simple")
        return simpleCollision.get();
    if (*name == "Spherical")
        return sphericalCollision.get();
    if (*name == "Volumetric")
        return volumetricCollision.get();
    return nullptr;
}

ViewCollision::CollisionClass CameraCollision::GetCollisionClass(
    const engine::physics::Collider& collider) const {
    return ViewCollision::GetCollisionClass(collider, config->GetString("IgnoreCollisionTag").value_or(""),
                                            config->GetString("TransparentCollisionTag").value_or(""));
}

// Like the getters below, this reads the config on each call and keeps no copy, so it needs the
// config that Awake fetches.
float CameraCollision::GetRaycastTolerance() const {
    return config->GetFloat("RaycastTolerance");
}

float CameraCollision::GetClipSpeed() const {
    return config->GetFloat("ClipSpeed");
}

float CameraCollision::GetTargetClipSpeed() const {
    return config->GetFloat("TargetClipSpeed");
}

float CameraCollision::GetReturnSpeed() const {
    return config->GetFloat("ReturnSpeed");
}

float CameraCollision::GetReturnTargetSpeed() const {
    return config->GetFloat("ReturnTargetSpeed");
}

float CameraCollision::GetHeadOffset() const {
    return config->GetFloat("HeadOffset");
}

}  // namespace Game::Character::CollisionSystem
