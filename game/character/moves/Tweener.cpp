/*
 * Runs timed moves and turns from one shared list. MoveTo and RotateTo record the start pose and
 * queue a tween through Add; each physics step then advances the queue, writes the interpolated
 * poses, calls the finish callbacks and drops what is done. Tweens are not matched by transform,
 * so of two moves on one object both run, and the one started later writes last in each step.
 */
#include "game/character/moves/Tweener.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/camera/modes/CameraInstance.h"

namespace Game::Character::CharacterController {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

Ref<Tweener> Tweener::instance;
const engine::StaticResetRegistrar Tweener::s_reset{&Tweener::ResetStatics};

void Tweener::ResetStatics() {
    instance = nullptr;
}

Tweener& Tweener::Instance() {
    if (!instance)
        instance = Game::Character::Utils::CameraInstance::CreateInstance<Tweener>("Tweener");
    return *instance;
}

void Tweener::Awake() {
    // The latest tweener to wake takes over the registration.
    instance = Ref<Tweener>(this);
}

void Tweener::OnDestroy() {
    // Destroying a tweener that has been replaced must not unregister its successor.
    if (instance == Ref<Tweener>(this))
        instance = nullptr;
}

void Tweener::FixedUpdate() {
    Step(engine::Time::deltaTime());
}

float Tweener::Tween::Progress() const {
    // Also keeps a zero Time out of the division below.
    if (Time <= 0.0f)
        return 1.0f;
    // Clamped because the last step usually overshoots: 0.52 elapsed of 0.5 gives 1, so the object
    // ends on its target.
    return engine::Mathf::Clamp01(Timeout / Time);
}

void Tweener::TweenPos::Update(float deltaTime) {
    // Time is added before the pose is written, so the first step already moves: 0.02 of 0.1 puts
    // the object a fifth of the way.
    Timeout += deltaTime;
    Transform->SetPosition(Vector3::Lerp(StartPos, TargetPos, Progress()));
}

void Tweener::TweenRot::Update(float deltaTime) {
    Timeout += deltaTime;
    Transform->SetRotation(Quaternion::Slerp(StartRot, TargetRot, Progress()));
}

void Tweener::Step(float deltaTime) {
    // A finish callback may start a tween; it is advanced from the next step on.
    const std::size_t running = tweens.size();
    for (std::size_t i = 0; i < running; ++i) {
        // Refers to the tween itself, not to its slot in the list, so it stays valid when a
        // callback starts a tween and the vector reallocates.
        Tween& tween = *tweens[i];
        // The object moved may have been destroyed since; its tween is dropped without a callback,
        // which would most likely reach into the same destroyed object.
        if (!tween.Transform) {
            finishedTweens.push_back(&tween);
            continue;
        }
        tween.Update(deltaTime);
        if (tween.Finished()) {
            if (tween.callback)
                tween.callback();
            finishedTweens.push_back(&tween);
        }
    }
    // Erased only after the loop, since removing entries inside it would shift the indices still
    // to be visited.
    std::erase_if(tweens, [this](const std::unique_ptr<Tween>& tween) {
        return std::find(finishedTweens.begin(), finishedTweens.end(), tween.get()) != finishedTweens.end();
    });
    finishedTweens.clear();
}

void Tweener::Add(std::unique_ptr<Tween> tween, const Ref<Transform>& trans, float time, OnFinish onFinish) {
    tween->Transform = trans;
    tween->Time = time;
    tween->Timeout = 0.0f;
    tween->callback = std::move(onFinish);
    tweens.push_back(std::move(tween));
}

void Tweener::MoveTo(const Ref<Transform>& trans, const Vector3& targetPos, float time, OnFinish onFinish) {
    auto tween = std::make_unique<TweenPos>();
    tween->TargetPos = targetPos;
    // The start is read at the call, not at the first step, so trans must refer to a live object
    // here.
    tween->StartPos = trans->position();
    Add(std::move(tween), trans, time, std::move(onFinish));
}

void Tweener::RotateTo(const Ref<Transform>& trans, const Quaternion& rot, float time, OnFinish onFinish) {
    auto tween = std::make_unique<TweenRot>();
    tween->TargetRot = rot;
    tween->StartRot = trans->rotation();
    Add(std::move(tween), trans, time, std::move(onFinish));
}

}  // namespace Game::Character::CharacterController
