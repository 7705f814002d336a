// The animator's parameters, set and read by name or hash, and the conditions of transitions on them.

#include <bit>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine::anim {
namespace {
// The words carry their article because ReportMissing puts them straight after "is not".
const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "a float";
        case AnimatorControllerParameterType::Int:
            return "an int";
        case AnimatorControllerParameterType::Bool:
            return "a bool";
        case AnimatorControllerParameterType::Trigger:
            return "a trigger";
    }
    return "a parameter";
}
}  // namespace

// Conditions are joined by "and", and a transition without conditions holds at once.
// `bound.parameters` runs parallel to the conditions, entry i being the parameter index for
// condition i. Nothing is changed here: triggers stay set until ConsumeTriggers is called.
bool Animator::ConditionsHold(const BoundTransition& bound) const {
    const std::vector<AnimatorCondition>& conditions = bound.transition->conditions;
    for (size_t i = 0; i < conditions.size(); ++i) {
        const AnimatorCondition& condition = conditions[i];
        const int index = bound.parameters[i];
        // A condition whose parameter was not found can never hold, not even IfNot, so it blocks
        // the whole transition.
        if (index < 0) {
            return false;
        }
        const Parameter& parameter = m_parameters[static_cast<size_t>(index)];
        // Greater and Less compare as floats, so ints beyond 2^24 are rounded first: 16777217
        // compares as 16777216.
        const float value = parameter.type == AnimatorControllerParameterType::Int
                                ? static_cast<float>(parameter.intValue)
                                : parameter.floatValue;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                // Bools and triggers share boolValue, so a set trigger reads as true.
                holds = parameter.boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !parameter.boolValue;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut towards zero before comparing: 2.9 matches the int 2.
                holds = parameter.intValue == static_cast<int32_t>(condition.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = parameter.intValue != static_cast<int32_t>(condition.threshold);
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Clears each trigger the transition names, whatever the mode of its condition. One that is
// already clear, or named a second time, is left as it is by Store and does not count as a change.
void Animator::ConsumeTriggers(const BoundTransition& bound) {
    for (const int index : bound.parameters) {
        if (index >= 0 && m_parameters[static_cast<size_t>(index)].type == AnimatorControllerParameterType::Trigger) {
            Store(m_parameters[static_cast<size_t>(index)], false);
        }
    }
}


// ---------------------------------------------------------------------------------------------------
// Parameters

void Animator::MarkChanged(Parameter& parameter) {
    // The clock steps before it is stamped, so a later change has a higher stamp than an earlier
    // one.
    parameter.changed = ++m_parameterClock;
    // The condition clock follows only parameters that conditions read. With the parameter clock
    // at 7, changing one that only feeds a blend tree makes that clock 8 and leaves the condition
    // clock where it was.
    if (parameter.readByConditions) {
        m_conditionClock = m_parameterClock;
    }
}

void Animator::Store(Parameter& parameter, float value) {
    // Bits, not values: -0 and 0 weigh a blend tree alike but are not the same input.
    if (std::bit_cast<uint32_t>(parameter.floatValue) != std::bit_cast<uint32_t>(value)) {
        // Comparing bits also means that storing the same NaN again is no change, while `!=` would
        // report one each time.
        parameter.floatValue = value;
        MarkChanged(parameter);
    }
}

// Writing the value already held leaves the stamp alone, so game code may set it every frame
// without marking a change.
void Animator::Store(Parameter& parameter, int32_t value) {
    if (parameter.intValue != value) {
        parameter.intValue = value;
        MarkChanged(parameter);
    }
}

// Serves bools and triggers alike; setting a trigger that is still set changes nothing.
void Animator::Store(Parameter& parameter, bool value) {
    if (parameter.boolValue != value) {
        parameter.boolValue = value;
        MarkChanged(parameter);
    }
}

// Warns once per id, whatever the problem: after one warning, a different problem with the same id
// stays silent. This keeps a call made every frame from flooding the log.
void Animator::ReportParameter(int32_t id, std::string_view name, const char* problem) const {
    if (!m_reported.insert(id).second) {
        return;
    }
    // Callers that pass only a hash have no name to show, so the number is printed instead.
    const std::string what = name.empty() ? std::string("with hash ") + std::to_string(id) : std::string("'").append(name) + "'";
    Log::Warning("Animator on '" + gameObject().Path() + "': parameter " + what + " " + problem + ".");
}

// Returns null both for an unknown id and for a parameter of another type; no conversion between
// types is tried. The accessors below turn null into a skipped write or a zero result.
const Animator::Parameter* Animator::FindParameter(int32_t id, AnimatorControllerParameterType type,
                                                   std::string_view name) const {
    // Game code sets parameters many times a frame: the warnings stay out of this path.
    const int found = m_parameterIndex.Find(id);
    if (found >= 0) {
        const Parameter& parameter = m_parameters[static_cast<size_t>(found)];
        if (parameter.type == type) [[likely]] {
            return &parameter;
        }
    }
    // A found index here means that the id exists but its type differs, which selects the wording
    // of the warning.
    ReportMissing(id, type, name, found >= 0);
    return nullptr;
}

// A wrong type is reported at any time, a missing parameter only once the animator is initialized.
void Animator::ReportMissing(int32_t id, AnimatorControllerParameterType type, std::string_view name,
                             bool exists) const {
    if (exists) {
        ReportParameter(id, name, (std::string("is not ") + TypeName(type)).c_str());
    } else if (m_initialized) {
        ReportParameter(id, name, "does not exist");
    }
}

Animator::Parameter* Animator::FindParameter(int32_t id, AnimatorControllerParameterType type,
                                             std::string_view name) {
    // as_const selects the const overload; without it this function would call itself without end.
    // Casting const away is sound because this overload runs on a non-const animator.
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(id, type, name));
}

// Setting a value outright also drops the damping velocity, so a later damped call starts from
// rest and not with the speed of an earlier approach. That happens even when the value itself is
// unchanged.
void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Float, name)) {
        Store(*parameter, value);
        parameter->dampVelocity = 0.0f;
    }
}

// The empty name makes a warning show the hash.
void Animator::SetFloat(int32_t id, float value) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Float, {})) {
        Store(*parameter, value);
        parameter->dampVelocity = 0.0f;
    }
}

// Moves the stored value part of the way to `value`, so it has to be called repeatedly to arrive.
// SmoothDamp takes dampVelocity by reference and updates it, which carries the speed from one call
// to the next. Infinity leaves the speed uncapped.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Float, name)) {
        Store(*parameter, Mathf::SmoothDamp(parameter->floatValue, value, parameter->dampVelocity, dampTime,
                                            Mathf::Infinity, deltaTime));
    }
}

void Animator::SetFloat(int32_t id, float value, float dampTime, float deltaTime) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Float, {})) {
        // Only the damped result goes through Store, so a step that leaves the value's bits as
        // they were marks no change, even if the velocity moved.
        Store(*parameter, Mathf::SmoothDamp(parameter->floatValue, value, parameter->dampVelocity, dampTime,
                                            Mathf::Infinity, deltaTime));
    }
}

// Gives 0 for a missing or differently typed parameter, which the caller cannot tell from a real 0
// except by the warning.
float Animator::GetFloat(std::string_view name) const {
    const Parameter* parameter =
        FindParameter(StringToHash(name), AnimatorControllerParameterType::Float, name);
    return parameter ? parameter->floatValue : 0.0f;
}

float Animator::GetFloat(int32_t id) const {
    const Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Float, {});
    return parameter ? parameter->floatValue : 0.0f;
}

// Only a parameter declared as a bool is accepted; a trigger is refused although it uses the same
// field.
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Bool, name)) {
        Store(*parameter, value);
    }
}

void Animator::SetBool(int32_t id, bool value) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Bool, {})) {
        Store(*parameter, value);
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* parameter =
        FindParameter(StringToHash(name), AnimatorControllerParameterType::Bool, name);
    // The null test must come first, since the right side reads through the pointer.
    return parameter != nullptr && parameter->boolValue;
}

bool Animator::GetBool(int32_t id) const {
    const Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Bool, {});
    return parameter != nullptr && parameter->boolValue;
}

// A float parameter is not converted: the call warns and writes nothing.
void Animator::SetInteger(std::string_view name, int32_t value) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Int, name)) {
        Store(*parameter, value);
    }
}

void Animator::SetInteger(int32_t id, int32_t value) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Int, {})) {
        Store(*parameter, value);
    }
}

// Returns 0 where no int parameter matches.
int32_t Animator::GetInteger(std::string_view name) const {
    const Parameter* parameter =
        FindParameter(StringToHash(name), AnimatorControllerParameterType::Int, name);
    return parameter ? parameter->intValue : 0;
}

int32_t Animator::GetInteger(int32_t id) const {
    const Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Int, {});
    return parameter ? parameter->intValue : 0;
}

// The trigger stays set until ConsumeTriggers or ResetTrigger clears it. Calls are not counted:
// two before it is consumed act as one.
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Trigger, name)) {
        Store(*parameter, true);
    }
}

void Animator::SetTrigger(int32_t id) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Trigger, {})) {
        Store(*parameter, true);
    }
}

// Withdraws a trigger that no transition has consumed yet; on one already clear it does nothing.
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* parameter =
            FindParameter(StringToHash(name), AnimatorControllerParameterType::Trigger, name)) {
        Store(*parameter, false);
    }
}

void Animator::ResetTrigger(int32_t id) {
    if (Parameter* parameter = FindParameter(id, AnimatorControllerParameterType::Trigger, {})) {
        Store(*parameter, false);
    }
}


}  // namespace engine::anim
