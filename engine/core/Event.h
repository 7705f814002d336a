#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"

namespace engine {

template <class Signature>
class Event;

// A list of delegates raised in order of subscription. Raising works on a snapshot, so handlers may
// subscribe and unsubscribe while it runs; a handler whose owner is gone is skipped and dropped; an
// exception from a handler reaches whoever raised the event. Copying an object never copies its
// subscriptions: a copied Event starts empty.
template <class R, class... Args>
class Event<R(Args...)> {
public:
    using DelegateType = Delegate<R(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) {
        m_delegates.clear();
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Replaces every subscription with this one.
    Event& operator=(DelegateType delegate) {
        m_delegates.clear();
        m_delegates.push_back(std::move(delegate));
        return *this;
    }
    Event& operator+=(DelegateType delegate) {
        m_delegates.push_back(std::move(delegate));
        return *this;
    }
    // Removes the most recent equal subscription.
    Event& operator-=(const DelegateType& delegate) {
        const auto it = std::find(m_delegates.rbegin(), m_delegates.rend(), delegate);
        if (it != m_delegates.rend()) {
            m_delegates.erase(std::next(it).base());
        }
        return *this;
    }

    template <class T, class Method>
    uint64_t Add(const Ref<T>& owner, Method method) {
        return AddDelegate(DelegateType::Bind(owner, method));
    }
    template <class F>
    uint64_t Add(F&& function) {
        return AddDelegate(DelegateType::Lambda(std::forward<F>(function)));
    }
    template <class F>
    uint64_t AddOwned(const Ref<Object>& owner, F&& function) {
        return AddDelegate(DelegateType::Lambda(owner, std::forward<F>(function)));
    }
    template <class T, class Method>
    void Remove(const Ref<T>& owner, Method method) {
        *this -= DelegateType::Bind(owner, method);
    }
    void Remove(uint64_t token) {
        std::erase_if(m_delegates, [token](const DelegateType& d) { return d.token() == token; });
    }

    void Clear() { m_delegates.clear(); }
    bool empty() const { return m_delegates.empty(); }
    size_t size() const { return m_delegates.size(); }

    void Invoke(Args... args) {
        if (m_delegates.empty()) {
            return;
        }
        const std::vector<DelegateType> snapshot = m_delegates;
        bool sawDead = false;
        for (const DelegateType& delegate : snapshot) {
            if (!delegate.IsAlive()) {
                sawDead = true;
                continue;
            }
            delegate(args...);
        }
        if (sawDead) {
            std::erase_if(m_delegates, [](const DelegateType& d) { return !d.IsAlive(); });
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    // For the engine's own dispatch points: a handler that throws is logged and the others still run.
    void InvokeLogged(std::string_view what, Args... args) {
        const std::vector<DelegateType> snapshot = m_delegates;
        for (const DelegateType& delegate : snapshot) {
            if (!delegate.IsAlive()) {
                continue;
            }
            try {
                delegate(args...);
            } catch (const std::exception& e) {
                Log::Error("Exception in a " + std::string(what) + " listener: " + e.what());
            }
        }
        std::erase_if(m_delegates, [](const DelegateType& d) { return !d.IsAlive(); });
    }

private:
    uint64_t AddDelegate(DelegateType delegate) {
        const uint64_t token = delegate.token();
        m_delegates.push_back(std::move(delegate));
        return token;
    }

    std::vector<DelegateType> m_delegates;
};

}  // namespace engine
