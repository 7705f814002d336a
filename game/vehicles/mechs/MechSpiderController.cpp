/*
 * Keeps a walking mech aligned with the surface under it and aims its upper part by the camera.
 * Physics steps find the wanted rotation with a ray and store it in targetRotation; frame updates
 * blend the body toward it. Both wait for IsInitialized.
 */
#include "game/vehicles/mechs/MechSpiderController.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/modes/CameraManager.h"
#include "game/vehicles/mechs/DrivableMech.h"

namespace PalmoraGames::Mech {

using engine::Quaternion;
using engine::Vector3;

void MechSpiderController::Init(const engine::Ref<Game::Vehicle::DrivableVehicle>& drivableVehicle) {
    MechController::Init(drivableVehicle);
    const engine::Ref<engine::render::Camera>& camera = Game::Character::CameraManager::Instance().SceneCamera;
    cameraTransform = camera ? engine::MakeRef(camera->transform()) : nullptr;
    // Starts from the present pose, so the first frames do not swing the body toward a leftover
    // target.
    targetRotation = MainRigidbody ? MainRigidbody->transform().rotation() : Quaternion::identity();
}

void MechSpiderController::FixedUpdate() {
    MechController::FixedUpdate();
    if (IsInitialized)
        ProbeSurface();
}

// Over nothing (a ledge, a jump) the body keeps the pose it has rather than swinging to face the world's
// forward axis.
void MechSpiderController::ProbeSurface() {
    if (!MainRigidbody)
        return;
    const engine::Transform& body = MainRigidbody->transform();
    engine::physics::RaycastHit hit;
    // The ray follows the body's own down axis, not the world's. The turn from up to the normal is
    // added to the current rotation, which keeps the heading: on a 30 degree slope a level body
    // tilts by 30.
    if (engine::physics::Physics::Raycast(body.position(), -body.up(), hit, RayDistance, GroundMask))
        targetRotation = Quaternion::FromToRotation(body.up(), hit.normal) * body.rotation();
    else
        targetRotation = body.rotation();
}

void MechSpiderController::Update() {
    if (!IsInitialized || !MainRigidbody)
        return;
    engine::Transform& body = MainRigidbody->transform();
    // With a frame of 0.02 s the factor is 0.1, a tenth of the remaining turn.
    body.SetRotation(Quaternion::Lerp(body.rotation(), targetRotation, engine::Time::deltaTime() * SlopeBlendRate));
    if (drivableMech && drivableMech->rotatedPart && cameraTransform)
        drivableMech->rotatedPart->LookAt(cameraTransform->position() + cameraTransform->forward() * CameraOffset);
}

}  // namespace PalmoraGames::Mech
