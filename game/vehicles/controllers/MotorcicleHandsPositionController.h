#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace Game::Vehicle {

// Bends the rider's arms, spine and chest between recorded poses as the motorbike's handlebar turns.
class MotorcicleHandsPositionController : public engine::Behaviour {
    ENGINE_COMPONENT(MotorcicleHandsPositionController)

public:
    struct BoneState {
        // Euler angles, degrees.
        engine::Vector3 rotation;

        // Computed on first use and then kept.
        const engine::Quaternion& QRotation() const {
            if (!cached)
                cached = engine::Quaternion::Euler(rotation);
            return *cached;
        }
        void Set(const engine::Vector3& euler) {
            rotation = euler;
            cached.reset();
        }

    private:
        mutable std::optional<engine::Quaternion> cached;
    };

    struct BoneHandler {
        engine::Ref<engine::Transform> bone;
        BoneState TurnLeftState;
        BoneState MiddleState;
        BoneState TurnRightState;
        // The side pose in use: -1 the left, 1 the right.
        int curState = 1;

        // t from -1 (full left) through 0 to 1 (full right).
        void Apply(float t);
    };

    struct Arm {
        BoneHandler Upperarm;
        BoneHandler Forearm;
    };

    struct Spine {
        engine::Ref<engine::Transform> spineTransform;
        engine::Vector3 zeroSpinePosition;
        engine::Vector3 maxSpinePosition;
        engine::Ref<engine::Transform> chestTransform;
        engine::Vector3 zeroChestPosition;
        engine::Vector3 maxChestPosition;
    };

    MotorcicleHandsPositionController() = default;
    // Designer values; the bound bones belong to each rider.
    MotorcicleHandsPositionController(const MotorcicleHandsPositionController& other);

    Spine spine;
    Arm LeftArm;
    Arm RightArm;
    // The handlebar whose roll is read.
    engine::Ref<engine::Transform> SteeringWheel;
    // Degrees: the handlebar roll that counts as a full turn, and as straight.
    float MaxSteeringAngle = 40.0f;
    float ZeroSteeringAngle = 0.0f;

    // -1 full left, 1 full right: the handlebar's signed roll from straight, so that a straight roll near
    // the wrap of 0..360 does not read a left turn as a right one.
    float SteeringShare() const;
    void SetArms(const engine::Ref<engine::Transform>& lUpperArm, const engine::Ref<engine::Transform>& lForeArm,
                 const engine::Ref<engine::Transform>& rUpperArm, const engine::Ref<engine::Transform>& rForeArm);

    // Pose authoring: store the bones' present angles as a pose, or put the bones into a stored pose.
    void SetMiddlePosition();
    void SetRightPosition();
    void SetLeftPosition();
    void SetCharacterMiddlePosition();
    void SetCharacterRightPosition();
    void SetCharacterLeftPosition();

    void LateUpdate() override;

private:
    enum class Pose { Left, Middle, Right };
    void StorePose(Pose pose);
    void ShowPose(Pose pose);
};

}  // namespace Game::Vehicle
