#pragma once

#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/GuiStyle.h"
#include "game/camera/modes/CameraMode.h"
#include "game/camera/modes/Type.h"

namespace Game::Character {

// The one director of the view: the registry of camera modes, the current mode, the followed target, and
// the blend from the old mode's pose to the new one. It drives the current mode from the physics step, the
// frame (after refreshing the input hub) and late in the frame (after every body has moved).
class CameraManager : public engine::Behaviour {
    ENGINE_COMPONENT(CameraManager)
public:
    // The camera's pose while a mode transition blends it.
    struct CameraTransform {
        CameraTransform() = default;
        explicit CameraTransform(const engine::render::Camera& camera);

        // Moves the blended pose towards the camera's and writes it to the camera; false once both agree.
        bool Interpolate(engine::render::Camera& cam, float speed, float timeMax);

        engine::Vector3 pos;
        engine::Quaternion rot = engine::Quaternion::identity();
        float fov = 0.0f;
        engine::Vector3 posVel;
        engine::Vector3 rotVel;  // degrees per second, per Euler angle
        float fovVel = 0.0f;
        float timeout = 0.0f;
        float speedRatio = 1.0f;
        // The followed target's position when the blend last moved with it.
        engine::Vector3 targetPos;
    };

    using OnTransitionFinished = engine::Event<void()>;

    // The registered manager, else the one in the scene; throws when there is none.
    static CameraManager& Instance();

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // Makes the mode current (none leaves no mode current) and returns the current mode.
    engine::Ref<Modes::CameraMode> SetMode(const engine::Ref<Modes::CameraMode>& cameraMode,
                                           bool fastTranslation);
    engine::Ref<Modes::CameraMode> SetMode(Modes::Type modeType, bool fastTranslation);
    void ResetCameraMode();
    // Throws for a type without a registered mode.
    engine::Ref<Modes::CameraMode> GetCameraModeByType(Modes::Type modeType) const;
    engine::Ref<Modes::CameraMode> GetCurrentCameraMode() const { return currMode; }
    void SetCameraTarget(const engine::Ref<engine::Transform>& target);
    void SetDefaultConfiguration(Modes::Type cameraMode, const std::string& configuration);
    // Adds the mode under its type and hides its object; a second mode of a type throws.
    void RegisterMode(const engine::Ref<Modes::CameraMode>& cameraMode);
    void RegisterTransitionCallback(const OnTransitionFinished::DelegateType& callback);
    void UnregisterTransitionCallback(const OnTransitionFinished::DelegateType& callback);
    // Whether a small box around the point meets the camera's view.
    bool IsInCameraFrustrum(const engine::Vector3& point) const;

    float TransitionSpeed() const { return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed; }
    float TransitionTimeMax() const {
        return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax;
    }
    bool InTransition() const { return transition; }

    engine::Ref<engine::render::Camera> SceneCamera;
    float NormalTransitionSpeed = 0.5f;
    float NormalTransitionTimeMax = 1.0f;
    float FastTransitionSpeed = 0.2f;
    float FastTransitionTimeMax = 0.5f;
    bool FastTranslation = false;
    std::shared_ptr<engine::ui::GuiSkin> GuiSkin;
    engine::Ref<Modes::CameraMode> ActivateModeOnStart;
    engine::Ref<engine::Transform> CameraTarget;

    static engine::Vector3 PointBounds;

    engine::Ref<Modes::CameraMode> currMode;
    CameraTransform oldModeTransform;
    OnTransitionFinished finishedCallbak;

private:
    static void ResetStatics();

    static engine::Ref<CameraManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    std::map<Modes::Type, engine::Ref<Modes::CameraMode>> cameraModes;
    bool transition = false;
};

}  // namespace Game::Character
