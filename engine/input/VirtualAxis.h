#pragma once

#include <cstdint>
#include <string>

namespace engine::input {

// The handle that the holder of a virtual axis keeps (an on-screen stick, a pinch receiver). It writes
// the registry's axis while its registration holds the name; a refused or removed handle writes nowhere
// and removing it leaves whoever holds the name in place.
class VirtualAxis {
public:
    VirtualAxis() = default;

    const std::string& name() const { return m_name; }
    // True while this handle's registration holds the name.
    bool isRegistered() const;
    // The value this handle last wrote (also when it writes nowhere).
    float GetValue() const { return m_value; }

    void Update(float value);
    void Remove();

private:
    friend class VirtualRegistry;
    VirtualAxis(std::string name, uint64_t token) : m_name(std::move(name)), m_token(token) {}

    std::string m_name;
    // 0 for a refused registration.
    uint64_t m_token = 0;
    float m_value = 0.0f;
};

}  // namespace engine::input
