/*
 * Keeps one camera mode current and blends the view when it changes. Awake registers the sibling
 * modes and starts the first; SetMode swaps modes and records the camera's pose in
 * oldModeTransform. In LateUpdate the current mode runs first, then the recorded pose is damped
 * towards the camera's and written over it, and the effects come last.
 */
#include "game/camera/modes/CameraManager.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/GeometryUtility.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/utilities/Math.h"
#include "game/core/input/InputManager.h"

namespace Game::Character {

using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using Modes::CameraMode;

engine::Vector3 CameraManager::PointBounds{0.1f, 0.1f, 0.1f};
Ref<CameraManager> CameraManager::instance;
const engine::StaticResetRegistrar CameraManager::s_reset{&CameraManager::ResetStatics};

// Repeats the initial PointBounds, so the two must be kept equal for a reset to give the starting
// state.
void CameraManager::ResetStatics() {
    instance = nullptr;
    PointBounds = Vector3(0.1f, 0.1f, 0.1f);
}

CameraManager::CameraTransform::CameraTransform(const engine::render::Camera& camera)
    : pos(camera.transform().position()), rot(camera.transform().rotation()), fov(camera.fieldOfView) {}

bool CameraManager::CameraTransform::Interpolate(engine::render::Camera& cam, float speed, float timeMax) {
    const float dt = engine::Time::deltaTime();
    // speedRatio falls as the blend runs, shortening the damping so the pose catches up: with
    // timeMax 2 and 0.5 seconds gone it is 0.75, and a speed of 0.4 gives 0.3. The ratio worked
    // out below takes effect on the next call.
    const float smoothTime = speedRatio * speed;
    engine::Transform& target = cam.transform();
    pos = Vector3::SmoothDamp(pos, target.position(), posVel, smoothTime, Mathf::Infinity, dt);

    const Vector3 from = rot.eulerAngles();
    const Vector3 to = target.rotation().eulerAngles();
    const Vector3 blended(Mathf::SmoothDampAngle(from.x, to.x, rotVel.x, smoothTime, Mathf::Infinity, dt),
                          Mathf::SmoothDampAngle(from.y, to.y, rotVel.y, smoothTime, Mathf::Infinity, dt),
                          Mathf::SmoothDampAngle(from.z, to.z, rotVel.z, smoothTime, Mathf::Infinity, dt));
    // One NaN angle would spoil the whole rotation, so the previous one is kept for this step.
    if (!std::isnan(blended.x) && !std::isnan(blended.y) && !std::isnan(blended.z))
        rot = Quaternion::Euler(blended);
    Utils::Math::CorrectRotationUp(rot);
    fov = Mathf::SmoothDamp(fov, cam.fieldOfView, fovVel, 0.05f, Mathf::Infinity, dt);

    // Must be worked out before the blended pose is written to the camera; afterwards both sides
    // would be equal and the blend would end at once.
    const bool finished = (target.position() - pos).sqrMagnitude() < 0.001f &&
                          Quaternion::Angle(target.rotation(), rot) < 0.001f &&
                          Mathf::Abs(fov - cam.fieldOfView) < 0.001f;
    timeout += dt;
    speedRatio = timeMax > 0.0f ? 1.0f - Mathf::Clamp01(timeout / timeMax) : 0.0f;
    target.SetPositionAndRotation(pos, rot);
    cam.fieldOfView = fov;
    return !finished;
}

CameraManager& CameraManager::Instance() {
    // Covers a call before Awake has set the instance; if the search finds no manager either, it
    // throws.
    if (!instance)
        instance = engine::Object::FindObjectOfType<CameraManager>();
    if (!instance)
        throw std::runtime_error("CameraManager is not initialized");
    return *instance;
}

void CameraManager::Awake() {
    if (!CameraTarget) {
        engine::Log::Warning("Empty CameraTarget! Creating dummy one...");
        CameraTarget = engine::MakeRef(engine::GameObject::Create("DummyTarget")->transform());
    }
    instance = Ref<CameraManager>(this);
    // Emptied so that registering again doesn't hit duplicates; with no current mode, SetMode
    // starts without a blend.
    cameraModes.clear();
    currMode = nullptr;
    if (!SceneCamera)
        SceneCamera = GetComponent<engine::render::Camera>();
    if (!SceneCamera)
        SceneCamera = engine::render::Camera::main();

    // The modes are the siblings of the manager's object.
    if (engine::GameObject* parent = gameObject().parent()) {
        std::vector<Ref<CameraMode>> modes;
        for (const auto& child : parent->children()) {
            if (Ref<CameraMode> mode = child->GetComponent<CameraMode>())
                modes.push_back(mode);
        }
        for (const Ref<CameraMode>& mode : modes)
            RegisterMode(mode);
    }
    // Comes after the registration, which switches off the object of each registered mode,
    // including the one started here.
    SetMode(ActivateModeOnStart, false);
}

void CameraManager::OnDestroy() {
    // A newer manager may have taken the place already; its instance must survive the end of the
    // old one.
    if (instance == Ref<CameraManager>(this))
        instance = nullptr;
}

void CameraManager::FixedUpdate() {
    if (currMode)
        currMode->FixedStepUpdate();
}

void CameraManager::Update() {
    if (!currMode)
        return;
    Input::InputManager::Instance().GameUpdate();
    currMode->GameUpdate();
}

void CameraManager::LateUpdate() {
    if (!currMode)
        return;
    if (engine::Time::deltaTime() > 0.0f)
        currMode->PostUpdate();
    if (transition && SceneCamera) {
        // The old pose travels with the target: a body falling or flying fast would leave a blend from a
        // pose that stays where the switch happened.
        if (CameraTarget) {
            const Vector3 now = CameraTarget->position();
            // If the target moves from height 10 to 8, the old pose drops by 2 as well, and the
            // next frame measures from 8.
            oldModeTransform.pos += now - oldModeTransform.targetPos;
            oldModeTransform.targetPos = now;
        }
        transition = oldModeTransform.Interpolate(*SceneCamera, TransitionSpeed(), TransitionTimeMax());
        if (!transition)
            finishedCallbak.Invoke();
    }
    // Last: the effects displace the finished, blended pose.
    if (CameraEffects::EffectManager* effects = CameraEffects::EffectManager::Instance())
        effects->PostUpdate();
}

Ref<CameraMode> CameraManager::SetMode(const Ref<CameraMode>& cameraMode, bool fastTranslation) {
    // A call for the mode already current changes nothing, FastTranslation included.
    if (cameraMode == currMode)
        return currMode;
    FastTranslation = fastTranslation;
    if (currMode) {
        currMode->OnDeactivate();
        currMode->gameObject().SetActive(false);
        if (SceneCamera) {
            // A change during a blend takes the camera as it stands, partly blended, and starts
            // over with a fresh CameraTransform; the finished callback then comes once, for the
            // last blend.
            oldModeTransform = CameraTransform(*SceneCamera);
            if (CameraTarget)
                oldModeTransform.targetPos = CameraTarget->position();
            transition = true;
        }
    }
    currMode = cameraMode;
    if (currMode) {
        // The target is handed over before Init, and the object is switched on before OnActivate
        // and Reset run.
        currMode->SetCameraTarget(CameraTarget);
        currMode->Init();
        currMode->gameObject().SetActive(true);
        currMode->OnActivate();
        currMode->Reset();
    }
    return currMode;
}

Ref<CameraMode> CameraManager::SetMode(Modes::Type modeType, bool fastTranslation) {
    // The lookup throws for an unregistered type before anything is changed, so the current mode
    // stays.
    return SetMode(GetCameraModeByType(modeType), fastTranslation);
}

void CameraManager::ResetCameraMode() {
    SetMode(ActivateModeOnStart, false);
}

Ref<CameraMode> CameraManager::GetCameraModeByType(Modes::Type modeType) const {
    const auto it = cameraModes.find(modeType);
    if (it == cameraModes.end()) {
        throw std::out_of_range("Camera Manager not contains moode for '" +
                                std::string(Modes::NameOf(modeType)) + "' mode type.");
    }
    return it->second;
}

void CameraManager::SetCameraTarget(const Ref<engine::Transform>& target) {
    CameraTarget = target;
    if (currMode)
        currMode->SetCameraTarget(target);
}

void CameraManager::SetDefaultConfiguration(Modes::Type cameraMode, const std::string& configuration) {
    const auto it = cameraModes.find(cameraMode);
    if (it == cameraModes.end())
        throw std::out_of_range("The given key '" + std::string(Modes::NameOf(cameraMode)) +
                                "' was not present in the dictionary.");
    it->second->DefaultConfiguration = configuration;
}

void CameraManager::RegisterMode(const Ref<CameraMode>& cameraMode) {
    const Modes::Type type = cameraMode->Type();
    // emplace keeps the first mode of a type and reports the second, which throws before its
    // object is switched off.
    if (!cameraModes.emplace(type, cameraMode).second)
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    std::string(Modes::NameOf(type)));
    cameraMode->gameObject().SetActive(false);
}

void CameraManager::RegisterTransitionCallback(const OnTransitionFinished::DelegateType& callback) {
    finishedCallbak += callback;
}

void CameraManager::UnregisterTransitionCallback(const OnTransitionFinished::DelegateType& callback) {
    finishedCallbak -= callback;
}

bool CameraManager::IsInCameraFrustrum(const Vector3& point) const {
    if (!SceneCamera)
        return false;
    const auto planes = engine::render::GeometryUtility::CalculateFrustumPlanes(*SceneCamera);
    // The point is tested as a small box, so one slightly outside a plane can still count as
    // inside.
    return engine::render::GeometryUtility::TestPlanesAABB(planes, engine::Bounds(point, PointBounds));
}

}  // namespace Game::Character
