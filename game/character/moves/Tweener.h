#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace Game::Character::CharacterController {

// Moves or turns scene objects to a target over a fixed time, advanced in the physics step. The
// climbing moves use it to face a wall and to lift the body over a ledge.
class Tweener : public engine::Behaviour {
    ENGINE_COMPONENT(Tweener)
public:
    using OnFinish = std::function<void()>;

    class Tween {
    public:
        virtual ~Tween() = default;
        // Advances the elapsed time by `deltaTime` and writes the pose for it.
        virtual void Update(float deltaTime) = 0;
        bool Finished() const { return Time <= Timeout; }

        engine::Ref<engine::Transform> Transform;
        float Time = 0.0f;
        float Timeout = 0.0f;
        OnFinish callback;

    protected:
        // The share of the way done, 0 … 1; a tween of no duration is done at once.
        float Progress() const;
    };

    class TweenPos : public Tween {
    public:
        void Update(float deltaTime) override;

        engine::Vector3 TargetPos;
        engine::Vector3 StartPos;
    };

    class TweenRot : public Tween {
    public:
        void Update(float deltaTime) override;

        engine::Quaternion TargetRot;
        engine::Quaternion StartRot;
    };

    // The registered tweener; else the one under the camera root, made there when missing.
    static Tweener& Instance();

    Tweener() = default;
    // A copy starts with no tweens of its own.
    Tweener(const Tweener& other) : engine::Behaviour(other) {}

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void MoveTo(const engine::Ref<engine::Transform>& trans, const engine::Vector3& targetPos, float time,
                OnFinish onFinish = nullptr);
    void RotateTo(const engine::Ref<engine::Transform>& trans, const engine::Quaternion& rot, float time,
                  OnFinish onFinish = nullptr);

    std::size_t RunningCount() const { return tweens.size(); }

    // Running tweens, in the order they were started.
    std::vector<std::unique_ptr<Tween>> tweens;
    // Tweens that finished in the current step, dropped at its end.
    std::vector<const Tween*> finishedTweens;

private:
    void Step(float deltaTime);
    void Add(std::unique_ptr<Tween> tween, const engine::Ref<engine::Transform>& trans, float time,
             OnFinish onFinish);

    static void ResetStatics();

    static engine::Ref<Tweener> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::CharacterController
