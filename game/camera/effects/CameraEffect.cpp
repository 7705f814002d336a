/*
 * Runs the time line that the camera effects share. Init fetches the scene camera, Play rewinds
 * the clock, and PostUpdate advances it, works out the fade phase and then calls OnUpdate, where a
 * derived effect moves the camera. Faded and ShakeRotation serve those updates and rely on the
 * phase and camera set before.
 */
#include "game/camera/effects/CameraEffect.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/effects/SmoothRandom.h"
#include "game/camera/modes/CameraManager.h"
#include "game/camera/utilities/Interpolation.h"

namespace Game::Character::CameraEffects {

using engine::Mathf;
using Utils::Interpolation;

void CameraEffect::Start() {
    // A camera already set means Init has run, as it does when the manager creates the effect;
    // going on would list the effect twice.
    if (sceneCamera)
        return;
    if (EffectManager* manager = EffectManager::Instance())
        manager->Register(engine::Ref<CameraEffect>(this));
    Init();
}

void CameraEffect::Init() {
    playing = false;
    sceneCamera = CameraManager::Instance().SceneCamera;
}

void CameraEffect::Play() {
    timeout = 0.0f;
    playing = true;
    FadeIn = Mathf::Clamp(FadeIn, 0.0f, Length);
    FadeOut = Mathf::Clamp(FadeOut, 0.0f, Length);
    OnPlay();
}

void CameraEffect::Stop() {
    playing = false;
    OnStop();
}

void CameraEffect::Delete() {
    if (EffectManager* manager = EffectManager::Instance())
        manager->Delete(engine::Ref<CameraEffect>(this));
}

void CameraEffect::PostUpdate() {
    timeout += engine::Time::deltaTime();
    fadeState = FadeState::Full;
    // A fade of zero length is skipped, which also avoids dividing by zero.
    if (FadeIn > 0.0f) {
        if (timeout < FadeIn) {
            fadeInNormalized = timeout / FadeIn;
            fadeState = FadeState::FadeIn;
        } else {
            fadeInNormalized = 1.0f;
        }
    }
    if (FadeOut > 0.0f) {
        // Tested after the fade-in, so the fade-out wins where the two overlap. With Length 1 and
        // FadeOut 0.5, a timeout of 0.75 gives 0.5.
        if (timeout > Length - FadeOut) {
            fadeOutNormalized = (timeout - (Length - FadeOut)) / FadeOut;
            fadeState = FadeState::FadeOut;
        } else {
            fadeOutNormalized = 0.0f;
        }
    }
    if (timeout > Length) {
        if (Loop) {
            Play();
        } else {
            playing = false;
            OnStop();
        }
    }
    // Also in the frame that ended or restarted the run: it still sees that frame's fade values.
    OnUpdate();
}

float CameraEffect::Faded(float amplitude) const {
    switch (fadeState) {
        case FadeState::FadeIn:
            return Interpolation::LerpS3(0.0f, amplitude, 1.0f - fadeInNormalized);
        case FadeState::FadeOut:
            return Interpolation::LerpS2(amplitude, 0.0f, fadeOutNormalized);
        case FadeState::Full:
            break;
    }
    return amplitude;
}

// The caller must keep the returned offset and pass it as diff next time. An angle of 12 that
// holds an old offset of 2 becomes 13 with a new offset of 3.
engine::Vector3 CameraEffect::ShakeRotation(float size, float speed, const engine::Vector3& diff) const {
    engine::Transform& camera = sceneCamera->transform();
    const engine::Vector3 euler = camera.rotation().eulerAngles();
    const engine::Vector3 v = SmoothRandom::GetVector3(speed) * size;
    camera.SetRotation(engine::Quaternion::Euler(euler - diff + v));
    return v;
}

}  // namespace Game::Character::CameraEffects
