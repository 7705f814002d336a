#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine::ui {

// A widget's event: persistent calls, which are designer settings and survive Instantiate (their
// target Refs are remapped into the copy's tree), followed by runtime listeners, which are not
// copied: a widget cloned from a template starts with its template's persistent calls and no
// listeners. Code that builds templates therefore wires behaviour through persistent calls (a
// named operation of a behaviour, see Behaviour::RegisterOperation), or adds listeners to each
// instance after Instantiate or in a behaviour's Awake.
template <class... Args>
class UiEvent {
public:
    struct PersistentCall {
        Ref<Behaviour> target;
        std::string operation;
    };

    UiEvent() = default;
    UiEvent(const UiEvent& other) : persistentCalls(other.persistentCalls) {}
    UiEvent& operator=(const UiEvent& other) {
        persistentCalls = other.persistentCalls;
        m_listeners.Clear();
        return *this;
    }

    std::vector<PersistentCall> persistentCalls;

    void AddPersistentCall(const Ref<Behaviour>& target, std::string operation) {
        persistentCalls.push_back({target, std::move(operation)});
    }
    template <class F>
    uint64_t AddListener(F&& listener) {
        return m_listeners.Add(std::forward<F>(listener));
    }
    template <class T, class Method>
    uint64_t AddListener(const Ref<T>& owner, Method method) {
        return m_listeners.Add(owner, method);
    }
    void RemoveListener(uint64_t token) { m_listeners.Remove(token); }
    // Runtime listeners only; persistent calls stay.
    void RemoveAllListeners() { m_listeners.Clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    // Persistent calls whose target is gone are skipped.
    void Invoke(Args... args) {
        const std::vector<PersistentCall> calls = persistentCalls;
        for (const PersistentCall& call : calls) {
            if (Behaviour* target = call.target.Get()) {
                target->CallOperation(call.operation);
            }
        }
        m_listeners.Invoke(args...);
    }

private:
    Event<void(Args...)> m_listeners;
};

}  // namespace engine::ui
