/*
 * Answers whether a state has a name or tag by hashing the text and comparing it with stored
 * hashes.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/anim/AnimatorHash.h"

namespace engine::anim {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int32_t hash = StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return StringToHash(tag) == tagHash;
}

}  // namespace engine::anim
