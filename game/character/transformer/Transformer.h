#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/transformer/TransformerForm.h"

#include "game/core/sound/TypeOfSound.h"

class DontGoThroughThings;
class HitEntity;

class FadeOutText;

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character::CharacterController {
class AnimationController;
class Player;
}

namespace Game::Enemy {
class BaseNPC;
}

// Turns a robot body into its car and back. A transformation is a timed sequence: the body holds a pose,
// a separate model plays the transformation while a box grows to the car's size, then a pooled car takes
// the model's place and the body rides inside it; on the way back the car goes at once and the robot
// reappears when the model's animation ends. The car shares the robot's health.
class Transformer : public engine::Behaviour {
    ENGINE_COMPONENT(Transformer)

public:
    // Metres per second of contact speed above which a hit sounds, and from which it sounds strong.
    static constexpr float relativeSpeedForHitSmallDynamic = 7.0f;
    static constexpr float relativeSpeedForStrongHit = 30.0f;
    // Kilograms: lighter props play the soft hit, once per cool-down.
    static constexpr float LightPropMass = 5.0f;

    Transformer() = default;
    // Designer values; what Init finds belongs to each body.
    Transformer(const Transformer& other);

    bool DebugLog = false;
    TransformerForm currentForm = TransformerForm::Robot;
    engine::Ref<engine::GameObject> robotModel;
    engine::Ref<engine::GameObject> transformationModel;
    bool transformating = false;
    // Seconds.
    float timeToTPose = 0.3f;
    float timeToTransformation = 3.54f;
    engine::Ref<engine::GameObject> carPrefab;
    // In the body's right, up and forward axes.
    engine::Vector3 carOffset;
    engine::Ref<engine::physics::BoxCollider> transformationCollider;
    bool isPlayer = false;
    // The robot-to-car transformation plays the model's clip at minus this speed, the way back at plus.
    float animationDirection = 1.0f;
    int SpaceCheckMask = 0;
    engine::Ref<engine::GameObject> MoveJoystick;
    engine::Ref<FadeOutText> NotEnoughSpaceText;
    // Shown when the car form's pool has every car out: the robot stays a robot.
    engine::Ref<FadeOutText> NoFreeCarText;

    TransformerForm CurrentForm() const { return currentForm; }
    bool IsTransformating() const { return transformating; }
    bool Inited() const { return inited; }
    const engine::Ref<engine::GameObject>& Car() const { return car; }

    void Init(TransformerForm form);
    void DeInit();
    void Transform() { Transform(nullptr, nullptr); }
    // An enemy robot started from a transformer car is asked with that car and the player as its target.
    void Transform(const engine::Ref<engine::GameObject>& existingCar, const engine::Ref<HitEntity>& target);
    void ResetToRobotForm();
    void ForcedResetToRobotForm();
    bool EnoughSpaceForCar() const;
    bool EnoughSpaceForRobot() const;
    void BlockUnblockRotation(bool block) const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& collision) override;

private:
    engine::Routine RobotToCar();
    engine::Routine CarToRobot(engine::Ref<engine::GameObject> existingCar, engine::Ref<HitEntity> target);
    void StartRoutineNow(engine::Routine routine);
    // Where the robot stands for the car, and the car for the robot, by carOffset in the body's axes.
    engine::Vector3 CarOffsetInBodyAxes() const;
    engine::Quaternion CarHeading() const;
    void PlaceBodyBesideCar();
    void LeaveCar();
    void SetUpCarStatus(Game::Vehicle::DrivableVehicle& vehicle);
    // The car's status lets go of the robot's health before the car goes back to its pool, so that the
    // pool's refill heals nobody.
    void ReleaseCar();
    // Takes the car form's car from its pool before the sequence starts, and the player's controller for
    // it, so that a pool at its limit refuses the transformation instead of leaving the robot in its car
    // pose without a car or in a car nobody drives. True when the sequence may start (also without a
    // template, which has no car to give).
    bool ReserveCar();
    void ReleaseReservedCar();
    void Refuse(const engine::Ref<FadeOutText>& text);
    void SetModelPlaying(bool playing, float speed);
    void SetNpcControllerEnabled(bool enabled) const;
    void SetLookIK(bool on) const;
    // The player's instant entry into the car form and instant exit from it.
    void EnterCar(Game::Vehicle::DrivableVehicle& vehicle);
    void ExitCar();
    // The body's own capsule; off while it rides inside its car.
    engine::Ref<engine::physics::Collider> BodyCollider() const;
    void PlaySound(Game::GlobalComponent::TypeOfSound sound) const;
    void HitSound(const engine::physics::Collision& collision);

    engine::Ref<engine::anim::Animator> mainAnimator;
    engine::Ref<engine::anim::Animator> transformAnimator;
    engine::Ref<Game::Character::CharacterController::AnimationController> mainController;
    engine::Ref<Game::Enemy::BaseNPC> baseNpc;
    engine::Vector3 trColSize;
    engine::Vector3 trColCenter;
    engine::Ref<HitEntity> owner;
    engine::Ref<DontGoThroughThings> dontGoThroughThings;
    engine::Ref<engine::GameObject> car;
    // Taken from the pool for a robot-to-car sequence under way, inactive until the car form appears.
    engine::Ref<engine::GameObject> reservedCar;
    bool noFreeCarSaid = false;
    float transformationStartTime = 0.0f;
    engine::Ref<engine::physics::Rigidbody> rb;
    bool inited = false;
    float hitTimer = 1.0f;
    // Resolved by name when the component starts.
    int32_t bigDynamicLayer = 0;
    int32_t characterLayerNumber = 0;
    int32_t smallDynamicLayerNumber = 0;
    int32_t terrainLayerNumber = 0;
    // Negative: no request yet, so the first one is never held back by the cool-down.
    float transformationTryTime = -1000.0f;
    float transformationTryCD = 1.0f;
    engine::RoutineHandle routine;
};
