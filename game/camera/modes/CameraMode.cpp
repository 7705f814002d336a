/*
 * Gives the camera modes their common ground: the links to the scene camera, target, input hub and
 * collision, the per-frame configuration update, and helpers for turning, head height, zoom and
 * projection. Init has to run first, because it fetches the references the other methods work on.
 * From then on cameraTarget is the shared look-at point: the projection switch, the zoom factor
 * and the marker all measure from it.
 */
#include "game/camera/modes/CameraMode.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Shader.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/config/Config.h"
#include "game/camera/utilities/Math.h"

namespace Game::Character::Modes {

using engine::Vector3;
using ::Game::Character::Input::InputType;

void CameraMode::Init() {
    CameraManager& manager = CameraManager::Instance();
    SceneCamera = manager.SceneCamera;
    InputManager = engine::MakeRef(::Game::Character::Input::InputManager::Instance());
    // A target given to the mode beforehand wins over the manager's.
    if (!Target)
        Target = manager.CameraTarget;
    // Without a target, cameraTarget and targetDistance keep their earlier values.
    if (Target) {
        cameraTarget = Target->position();
        if (SceneCamera)
            targetDistance = Vector3::Distance(SceneCamera->transform().position(), cameraTarget);
    }
    collision = CollisionSystem::CameraCollision::Instance();
}

void CameraMode::SetCameraConfigMode(const std::string& modeName) {
    if (config)
        config->SetCameraMode(modeName);
}

void CameraMode::GameUpdate() {
    if (engine::input::Input::GetKeyDown(engine::input::KeyCode::O))
        EnableOrthoCamera(!IsOrthoCamera());
    // Comes before the configuration check, so a mode without a configuration still moves its
    // marker.
    UpdateTargetDummy();
    if (!config)
        return;
    config->EnableLiveGUI(EnableLiveGUI);
    config->UpdateTransition();
    // A configuration that holds this switch has the last word over the key toggle above.
    if (config->IsBool("Orthographic"))
        EnableOrthoCamera(config->GetBool("Orthographic"));
}

// Needs SceneCamera and config, which are used unchecked. Pitch is positive looking up, while the
// limits count degrees looking down, hence the sign changes: with RotationYMax at 80, a rotY of
// -1.5 reads as 85.9 degrees down and is set back to -1.396.
void CameraMode::TurnViewByInput(const engine::Vector2& input, float& rotX, float& rotY) const {
    Utils::Math::ToSpherical(SceneCamera->transform().forward(), rotX, rotY);
    rotY += config->GetFloat("RotationSpeedY") * input.y;
    rotX += config->GetFloat("RotationSpeedX") * input.x;
    const float pitchDown = -rotY * engine::Mathf::Rad2Deg;
    if (pitchDown > config->GetFloat("RotationYMax"))
        rotY = -config->GetFloat("RotationYMax") * engine::Mathf::Deg2Rad;
    if (pitchDown < config->GetFloat("RotationYMin"))
        rotY = -config->GetFloat("RotationYMin") * engine::Mathf::Deg2Rad;
}

Vector3 CameraMode::GetTargetHeadPos() const {
    float offset = collision ? collision->GetHeadOffset() : kHeadOffset;
    // Crouching replaces the collision's head offset as well as the built-in one.
    if (InputManager && InputManager->GetInput<bool>(InputType::Crouch, false))
        offset = kCrouchHeadOffset;
    const Vector3 base = Target ? Target->position() : cameraTarget;
    return base + Vector3::up() * offset;
}

void CameraMode::EnableCollision(bool status) {
    if (collision)
        collision->Enable(status);
}

float CameraMode::GetZoomFactor() const {
    if (!SceneCamera)
        return 0.0f;
    const float d = SceneCamera->orthographic
                        ? SceneCamera->orthographicSize
                        : Vector3::Distance(SceneCamera->transform().position(), cameraTarget);
    // The logarithm flattens the growth at long range: 10 gives 10 / 3.3, about 3.03. Both
    // branches give 1 at d = 1, and small distances skip the division, whose divisor reaches zero
    // near 0.37.
    return d > 1.0f ? d / (std::log(d) + 1.0f) : d;
}

void CameraMode::EnableOrthoCamera(bool status) {
    // GameUpdate may call this every frame, so an unchanged state must not recompute the size or
    // move the camera.
    if (!SceneCamera || SceneCamera->orthographic == status)
        return;
    engine::render::Camera& camera = *SceneCamera;
    if (status) {
        camera.orthographic = true;
        camera.orthographicSize = Vector3::Distance(camera.transform().position(), cameraTarget) / 2.0f;
        return;
    }
    camera.orthographic = false;
    // Undoes the halving above: a camera 8 units away gets size 4, and returns to 8 units behind
    // the look-at point along its present direction.
    camera.transform().SetPosition(cameraTarget -
                                   camera.transform().forward() * (camera.orthographicSize * 2.0f));
}

bool CameraMode::IsOrthoCamera() const {
    return SceneCamera && SceneCamera->orthographic;
}

void CameraMode::CreateTargetDummy() {
    targetDummy = engine::render::PrimitiveMesh::CreatePrimitive(engine::render::PrimitiveType::Sphere);
    targetDummy->SetName("TargetDummy");
    targetDummy->transform().SetParent(engine::MakeRef(transform()));
    auto material = std::make_shared<engine::render::Material>(engine::render::Shader::Find("Diffuse"));
    material->SetColor(engine::Color(1.0f, 0.0f, 1.0f, 1.0f));
    if (const auto renderer = targetDummy->GetComponent<engine::render::MeshRenderer>())
        renderer->SetSharedMaterial(std::move(material));
    targetDummy->transform().SetPosition(cameraTarget);
    targetDummy->SetActive(ShowTargetDummy);
}

void CameraMode::UpdateTargetDummy() {
    if (!targetDummy)
        return;
    targetDummy->SetActive(ShowTargetDummy);
    if (SceneCamera) {
        const float distance =
            Vector3::Distance(SceneCamera->transform().position(), targetDummy->transform().position());
        // Shrinks the marker near the camera so it does not fill the view: half size at 35 units,
        // full size from 70 on.
        targetDummy->transform().SetLocalScale(Vector3::one() *
                                               (engine::Mathf::Min(distance, 70.0f) / 70.0f));
    }
    targetDummy->transform().SetPosition(cameraTarget);
}

}  // namespace Game::Character::Modes
