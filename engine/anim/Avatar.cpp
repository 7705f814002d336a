/*
 * Keeps one bone name per humanoid role in a fixed array, and both reads and writes turn the role
 * into a slot through the same checked cast.
 */
#include "engine/anim/Avatar.h"

#include <stdexcept>

namespace engine::anim {
namespace {
size_t Index(HumanBodyBones role) {
    const auto index = static_cast<size_t>(role);
    // LastBone equals the array's size, so it would index one past the end.
    if (index >= static_cast<size_t>(HumanBodyBones::LastBone)) {
        throw std::out_of_range("HumanBodyBones::LastBone is not a bone.");
    }
    return index;
}
}  // namespace

void Avatar::SetBone(HumanBodyBones role, std::string boneName) {
    m_bones[Index(role)] = std::move(boneName);
}

const std::string& Avatar::BoneName(HumanBodyBones role) const {
    return m_bones[Index(role)];
}

bool Avatar::isHuman() const {
    return !BoneName(HumanBodyBones::Hips).empty() && !BoneName(HumanBodyBones::Head).empty();
}

}  // namespace engine::anim
