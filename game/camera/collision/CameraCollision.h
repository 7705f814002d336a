#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/camera/collision/SimpleCollision.h"
#include "game/camera/collision/SphericalCollision.h"
#include "game/camera/collision/TargetCollision.h"
#include "game/camera/collision/ViewCollision.h"
#include "game/camera/collision/VolumetricCollision.h"

namespace Game::Character::Config {
class Config;
}

namespace Game::Character::CollisionSystem {

// Keeps the camera out of walls: how far the look-at point may lie from the followed body's head, and how
// far behind it the camera may stand. Sits next to its CollisionConfig, which holds every number it uses.
class CameraCollision : public engine::Behaviour {
    ENGINE_COMPONENT(CameraCollision)
public:
    // The scene's collision, or none before one was created.
    static engine::Ref<CameraCollision> Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Enable(bool status) { Enabled = status; }
    // Writes the look-at fraction (1 = the mode's own point) and the free distance behind the pulled-back
    // look-at point; with collision off nothing is in the way. Throws for an unknown algorithm name.
    void ProcessCollision(const engine::Vector3& cameraTarget, const engine::Vector3& targetHead,
                          const engine::Vector3& dir, float distance, float& collisionTarget,
                          float& collisionDistance);
    // None for a name that is not one of the three algorithms.
    ViewCollision* GetCollisionAlgorithm(const std::optional<std::string>& name) const;
    ViewCollision::CollisionClass GetCollisionClass(const engine::physics::Collider& collider) const;

    float GetRaycastTolerance() const;
    float GetClipSpeed() const;
    float GetTargetClipSpeed() const;
    float GetReturnSpeed() const;
    float GetReturnTargetSpeed() const;
    float GetHeadOffset() const;

    engine::Ref<engine::render::Camera> sceneCamera;
    engine::Ref<Config::Config> config;
    std::unique_ptr<TargetCollision> targetCollision;
    std::unique_ptr<SimpleCollision> simpleCollision;
    std::unique_ptr<VolumetricCollision> volumetricCollision;
    std::unique_ptr<SphericalCollision> sphericalCollision;
    bool Enabled = true;

    CameraCollision() = default;
    // A copy builds its own algorithms when it wakes.
    CameraCollision(const CameraCollision& other);

private:
    static void ResetStatics();

    static engine::Ref<CameraCollision> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::CollisionSystem
