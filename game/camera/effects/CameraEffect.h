#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"

namespace Game::Character::CameraEffects {

// A short motion laid over the camera after the camera mode and the mode transition have placed it: a time
// line of Length seconds with a fade-in and a fade-out, advanced by the effect manager once per frame.
class CameraEffect : public engine::Behaviour {
public:
    enum class FadeState : int32_t {
        FadeIn = 0,
        Full = 1,
        FadeOut = 2,
    };

    // An effect placed in the scene registers itself; one made by the manager already is.
    void Start() override;

    virtual void Init();
    virtual void OnPlay() {}
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    // Restarts the time line, its fades clamped to its length.
    void Play();
    // Takes no offset back: the camera keeps what the last update left until the mode places it again.
    void Stop();
    void Delete();
    // One frame of the time line.
    void PostUpdate();

    bool Playing() const { return playing; }
    void SetPlaying(bool value) { playing = value; }

    bool Loop = false;
    float Length = 1.0f;
    float FadeIn = 0.5f;
    float FadeOut = 0.5f;
    float timeout = 0.0f;
    float fadeInNormalized = 0.0f;
    float fadeOutNormalized = 0.0f;
    FadeState fadeState = FadeState::FadeIn;
    engine::Ref<engine::render::Camera> sceneCamera;

protected:
    CameraEffect() = default;
    CameraEffect(const CameraEffect&) = default;

    // The amplitude scaled by this frame's phase: rising through the fade-in, full, falling through the
    // fade-out.
    float Faded(float amplitude) const;
    // Turns the camera by a smooth random offset of `size` degrees in place of last frame's `diff`, and
    // answers the new offset: the shake never piles up on a rotation that nobody rewrote.
    engine::Vector3 ShakeRotation(float size, float speed, const engine::Vector3& diff) const;

private:
    bool playing = false;
};

}  // namespace Game::Character::CameraEffects
