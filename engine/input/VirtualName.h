#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine::input {

// A virtual axis or button name that a reader asks for every frame. It remembers where the registry
// keeps that name's axis and button, so a read compares the name with the one kept there instead of
// hashing it; a place that holds another name (another registry, or none yet) is looked up by hash
// again. Reads through it answer as reads by the plain name do.
class VirtualName {
public:
    explicit VirtualName(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }

private:
    friend class VirtualRegistry;
    static constexpr uint32_t kUnknown = UINT32_MAX;

    std::string m_text;
    mutable uint32_t m_axis = kUnknown;
    mutable uint32_t m_button = kUnknown;
};

}  // namespace engine::input
