#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Vehicle {

// The wreck a dead vehicle leaves: it throws its wheels off to both sides and, after the wreck's lifetime,
// puts them back and returns the wreck to its pool.
class DestroyedCar : public engine::Behaviour {
    ENGINE_COMPONENT(DestroyedCar)

public:
    struct StartedTranform {
        engine::Ref<engine::GameObject> Object;
        engine::Vector3 LocalPosition;
        engine::Quaternion LocalRotation = engine::Quaternion::identity();
    };

    DestroyedCar() = default;
    // Designer values only: the wheels' starting places are taken by each wreck.
    DestroyedCar(const DestroyedCar& other)
        : Behaviour(other),
          LeftWheels(other.LeftWheels),
          RightWheels(other.RightWheels),
          WheelPushStrength(other.WheelPushStrength) {}

    std::vector<engine::Ref<engine::physics::Rigidbody>> LeftWheels;
    std::vector<engine::Ref<engine::physics::Rigidbody>> RightWheels;
    float WheelPushStrength = 10.0f;
    std::vector<StartedTranform> startedTranforms;

    // Throws the wheels off, remembering where they sat the first time.
    void Init();
    engine::Routine DeInit(float delay);
    void DeInitWithDelay(float delay);

private:
    void Throw(const std::vector<engine::Ref<engine::physics::Rigidbody>>& wheels, const engine::Vector3& side);
    void PutWheelsBack();
};

}  // namespace Game::Vehicle
