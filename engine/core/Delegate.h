#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeindex>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

namespace detail {
inline uint64_t NextDelegateToken() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace detail

template <class Signature>
class Delegate;

// One callable, optionally bound to an owner object: once the owner is destroyed the delegate is
// skipped. A delegate made from an owner and a member function compares equal to another made from the
// same pair, so it can be removed again; one made from a lambda is removed by its token.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // `method` is a member function of T taking Args (const or not).
    template <class T, class Method>
    static Delegate Bind(const Ref<T>& owner, Method method) {
        Delegate d;
        d.m_owner = owner;
        d.m_call = [owner, method](Args... args) -> R { return ((*owner).*method)(std::forward<Args>(args)...); };
        d.m_methodType = std::type_index(typeid(T));
        static_assert(sizeof(method) <= sizeof(d.m_method));
        std::memcpy(d.m_method.data(), &method, sizeof(method));
        d.m_hasMethod = true;
        return d;
    }

    // A callable that lives as long as its owner (pass a null Ref for one without an owner).
    template <class F>
    static Delegate Lambda(const Ref<Object>& owner, F&& function) {
        Delegate d;
        d.m_owner = owner;
        d.m_hasOwner = static_cast<bool>(owner);
        d.m_call = std::forward<F>(function);
        return d;
    }

    template <class F>
    static Delegate Lambda(F&& function) {
        return Lambda(Ref<Object>(), std::forward<F>(function));
    }

    // Copies of a delegate are the same subscription: they share the token.
    uint64_t token() const { return m_token; }
    bool IsBound() const { return static_cast<bool>(m_call); }
    bool IsAlive() const { return m_call && (!(m_hasOwner || m_hasMethod) || static_cast<bool>(m_owner)); }

    R operator()(Args... args) const { return m_call(std::forward<Args>(args)...); }

    bool operator==(const Delegate& other) const {
        if (m_hasMethod && other.m_hasMethod) {
            return m_owner == other.m_owner && m_methodType == other.m_methodType && m_method == other.m_method;
        }
        return m_token == other.m_token;
    }

private:
    Ref<Object> m_owner;
    std::function<R(Args...)> m_call;
    uint64_t m_token = detail::NextDelegateToken();
    bool m_hasOwner = false;
    bool m_hasMethod = false;
    std::type_index m_methodType = std::type_index(typeid(void));
    std::array<unsigned char, sizeof(void (Object::*)())> m_method{};
};

}  // namespace engine
