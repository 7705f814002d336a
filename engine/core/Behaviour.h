#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

namespace physics {
class Collider;
class Collision;
}  // namespace physics

// A component with an enabled flag and the life-cycle calls. Game components derive from it and
// override what they need; the engine calls them in the order the architecture gives.
class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Life cycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { m_skip |= kSkipFixedUpdate; }
    virtual void Update() { m_skip |= kSkipUpdate; }
    virtual void LateUpdate() { m_skip |= kSkipLateUpdate; }
    virtual void OnGui() { m_skip |= kSkipGui; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics reports (from the physics module).
    virtual void OnCollisionEnter(const physics::Collision& /*collision*/) {}
    virtual void OnCollisionStay(const physics::Collision& /*collision*/) {}
    virtual void OnCollisionExit(const physics::Collision& /*collision*/) {}
    virtual void OnTriggerEnter(physics::Collider& /*other*/) {}
    virtual void OnTriggerStay(physics::Collider& /*other*/) {}
    virtual void OnTriggerExit(physics::Collider& /*other*/) {}

    // Animator callbacks (from the animation module).
    virtual void OnAnimatorMove() { m_skip |= kSkipAnimatorMove; }
    virtual void OnAnimatorIK(int /*layerIndex*/) { m_skip |= kSkipAnimatorIK; }

    // Routines. A routine cannot start on an inactive object: that is logged and refused.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Delayed and repeating calls of a named operation, on scaled time. They keep running while the
    // behaviour is disabled or its object inactive, and end when it is destroyed.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view operation) const;

    // Calls a named operation this behaviour offers; false when it offers none of that name.
    bool CallOperation(std::string_view operation);
    bool HasOperation(std::string_view operation) const;

    // False once OnAnimatorMove has been called and found not overridden: an animator hands its root
    // motion to the behaviours that take it and moves the object itself when none does.
    bool handlesAnimatorMove() const { return !(m_skip & kSkipAnimatorMove); }
    // False once OnAnimatorIK has been called and found not overridden: the IK pass calls it no more.
    bool handlesAnimatorIK() const { return !(m_skip & kSkipAnimatorIK); }

    // Whether the engine has called Awake / Start.
    bool isAwake() const { return m_awake; }
    bool isStarted() const { return m_started; }

protected:
    Behaviour() = default;
    // A copy starts its own life cycle; routines and delayed calls are not copied.
    Behaviour(const Behaviour& other);

    // Offers a member function as a named operation for delayed calls, messages and clip events.
    template <class T>
    void RegisterOperation(std::string name, void (T::*method)()) {
        m_operations.push_back({std::move(name), [method](Behaviour& self) { (static_cast<T&>(self).*method)(); }});
    }

private:
    friend class World;
    friend class Engine;

    static constexpr uint8_t kSkipFixedUpdate = 1;
    static constexpr uint8_t kSkipUpdate = 2;
    static constexpr uint8_t kSkipLateUpdate = 4;
    static constexpr uint8_t kSkipGui = 8;
    static constexpr uint8_t kSkipAnimatorMove = 16;
    static constexpr uint8_t kSkipAnimatorIK = 32;

    struct Operation {
        std::string name;
        std::function<void(Behaviour&)> call;
    };

    std::vector<Operation> m_operations;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    // True between OnEnable and OnDisable.
    bool m_enabledInEffect = false;
    bool m_destroyed = false;
    // In the world's dispatch list (or waiting to join it).
    bool m_listed = false;
    // Passes this behaviour does not implement, found on the first call.
    uint8_t m_skip = 0;
    // Passes the world has called at least once, so their skip bit is known.
    uint8_t m_probed = 0;
    int m_executionOrder = 0;
    uint64_t m_serial = 0;
};

// Moves a class earlier (negative) or later (positive) in every pass, Awake of a scene load included.
void SetExecutionOrder(const std::type_info& type, int order);
int GetExecutionOrder(const std::type_info& type);
template <class T>
void SetExecutionOrder(int order) {
    SetExecutionOrder(typeid(T), order);
}

}  // namespace engine
