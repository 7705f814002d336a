#include "game/camera/modes/ShopCameraMode.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Game::Character::Modes {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Along the target parent's negative x axis from the target's line.
constexpr float kViewpointSide = -2.0f;

}  // namespace

void ShopCameraMode::Init() {
    CameraMode::Init();
    PlaceViewpoint();
}

void ShopCameraMode::SetCameraTarget(const engine::Ref<engine::Transform>& target) {
    CameraMode::SetCameraTarget(target);
    PlaceViewpoint();
}

void ShopCameraMode::PlaceViewpoint() {
    if (!Target)
        return;
    if (!positionFinder)
        positionFinder = engine::GameObject::Create("Position Finder");
    engine::Transform& finder = positionFinder->transform();
    finder.SetParent(Target->parent());
    finder.SetLocalRotation(Target->localRotation());
    const Vector3 local = Target->localPosition();
    finder.SetLocalPosition(Vector3(kViewpointSide, local.y, local.z));
    finder.LookAt(*Target);
}

// A fixed fraction per frame, not scaled by time: the glide also runs while the game's time scale is 0.
void ShopCameraMode::GameUpdate() {
    if (!positionFinder || !SceneCamera)
        return;
    engine::Transform& camera = SceneCamera->transform();
    const engine::Transform& viewpoint = positionFinder->transform();
    camera.SetPosition(Vector3::Lerp(camera.position(), viewpoint.position(), CameraSpeed));
    camera.SetRotation(Quaternion::Slerp(camera.rotation(), viewpoint.rotation(), CameraSpeed));
}

}  // namespace Game::Character::Modes
