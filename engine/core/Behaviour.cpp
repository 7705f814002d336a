/*
 * Keeps a behaviour's enabled flag and its named operations, and forwards routines and delayed
 * calls to the RoutineScheduler and DelayedCalls instances with the behaviour itself as owner.
 * Delayed calls come back through CallOperation, which finds the operation by name. Execution
 * orders sit apart, in one table keyed by type that a registered reset function empties.
 */
#include "engine/core/Behaviour.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::unordered_map<std::type_index, int>& ExecutionOrders() {
    // A function-local static, so the table exists even when a static initialiser elsewhere sets
    // an order first.
    static std::unordered_map<std::type_index, int> orders;
    return orders;
}

void ResetExecutionOrders() { ExecutionOrders().clear(); }
StaticResetRegistrar resetOrders{&ResetExecutionOrders};

}  // namespace

void SetExecutionOrder(const std::type_info& type, int order) { ExecutionOrders()[std::type_index(type)] = order; }

// Matches the exact type: an order set for a base class isn't found under a derived one. Types
// without an entry get 0.
int GetExecutionOrder(const std::type_info& type) {
    const auto it = ExecutionOrders().find(std::type_index(type));
    return it == ExecutionOrders().end() ? 0 : it->second;
}

// The other members, such as m_awake, m_started and m_skip, keep their defaults. The copied
// operations work on the copy because each takes the behaviour as an argument instead of capturing
// it.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other), m_operations(other.m_operations), m_enabled(other.m_enabled) {}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // Before the behaviour is attached, for example in a constructor, only the flag changes and no
    // world is told.
    if (World::Exists() && attached()) {
        World::Instance().EnabledChanged(*this);
    }
}

bool Behaviour::isActiveAndEnabled() const { return m_enabledInEffect; }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || m_destroyed) {
        Log::Error("Routine couldn't be started because the game object '" + gameObject().name() +
                   "' is inactive.");
        return {};
    }
    return RoutineScheduler::Instance().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
    if (routine) {
        RoutineScheduler::Instance().Stop(routine.id());
    }
}

void Behaviour::StopAllRoutines() { RoutineScheduler::Instance().StopAll(*this); }

void Behaviour::Invoke(std::string_view operation, float delay) {
    // The deadline is absolute: at time 10 a delay of 0.5 is due at 10.5. The rate of 0 marks a
    // call that runs once.
    DelayedCalls::Instance().Add(*this, operation, Time::timeAsDouble() + delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view operation, float delay, float repeatRate) {
    // DelayedCalls would take a rate of 0 or less as a single call, so it is refused here.
    if (repeatRate <= 0.0f) {
        Log::Error("InvokeRepeating of " + std::string(operation) + " needs a repeat rate above 0.");
        return;
    }
    DelayedCalls::Instance().Add(*this, operation, Time::timeAsDouble() + delay, repeatRate);
}

void Behaviour::CancelInvoke() { DelayedCalls::Instance().Cancel(*this); }

void Behaviour::CancelInvoke(std::string_view operation) { DelayedCalls::Instance().Cancel(*this, operation); }

bool Behaviour::IsInvoking() const { return DelayedCalls::Instance().IsPending(*this); }

bool Behaviour::IsInvoking(std::string_view operation) const {
    return DelayedCalls::Instance().IsPending(*this, operation);
}

bool Behaviour::CallOperation(std::string_view operation) {
    for (const Operation& entry : m_operations) {
        // The first match ends the search, so of two operations with one name the one registered
        // earlier is called.
        if (entry.name == operation) {
            entry.call(*this);
            return true;
        }
    }
    return false;
}

bool Behaviour::HasOperation(std::string_view operation) const {
    for (const Operation& entry : m_operations) {
        if (entry.name == operation) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
