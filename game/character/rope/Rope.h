#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/character/rope/RopePointsMaker.h"

namespace RopeNamespace {

// The visible grappling line: unrolls from the hook as a thin helix, straightens, follows its target
// while the rope holds, then shrinks away. The rope object stands at the hook and looks at the target,
// and the line is drawn in its own space.
class Rope : public engine::Behaviour {
    ENGINE_COMPONENT(Rope)
public:
    // `fail` is never entered; `decreasing` is the phase in which the rope holds.
    enum class State {
        disabled = 0,
        increasing = 1,
        straightening = 2,
        decreasing = 3,
        dragDecreasing = 4,
        fail = 5
    };

    static constexpr const char* ProgressProperty = "_Progress";
    // A fixed point this close to the hook gets no line.
    static constexpr float MinTargetDistance = 1.0f;

    void Awake() override;
    void Update() override;

    void ShootTarget(const engine::Vector3& target, float incTime, float strTime, bool useDelay);
    void ShootMovingTarget(const engine::Ref<engine::Transform>& target, const engine::Vector3& offset,
                           float incTime, float strTime, bool useDelay);
    void ShootFail(const engine::Vector3& direction, float maxDistance, float incTime, float strTime,
                   bool useDelay);
    // Starts shrinking the line.
    void Decrease();
    // Hides the line at once.
    void Disable();
    // How much of the line the material shows: 0 nothing, 1 all of it.
    void SetRopeExpandProgress(float n);

    bool RopeEnabled() const;
    engine::Vector3 target() const;

    engine::Ref<engine::Transform> HookPlaceholder;
    State state = State::disabled;
    float StartDelay = 0.0f;
    float increasingTime = 0.5f;
    float straighteningTime = 0.5f;
    float dragDecreasingTime = 0.1f;
    float startTime = 0.0f;
    bool failShoot = false;
    engine::Vector3 staticTarget;
    engine::Ref<engine::Transform> movingTarget;
    engine::Vector3 offset;
    std::shared_ptr<engine::render::Material> mat;
    engine::Ref<engine::render::LineRenderer> lr;
    RopePointsMaker maker{0.62831855f, 0.1f, 20.0f, 0.1f};
    float t = 0.0f;

private:
    void SetUp();
    void FollowHook();
    void StartLine(float distance, float incTime, float strTime);
    void UpdateIncreasing(float now);
    void UpdateStraightening(float now);
    void UpdateDragDecreasing(float now);
    void SetHoldingEnd();
};

}  // namespace RopeNamespace
