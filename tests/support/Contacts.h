/*
 * Builds collision data by hand, so that a test can pass a chosen impact to a handler without
 * simulating one. Both overloads end in the one that takes a list of normals.
 */
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"

namespace test_support {

// A collision with `other` at `relativeVelocity`, one contact point a metre up for each normal.
inline engine::physics::Collision Contact(const engine::Vector3& relativeVelocity,
                                          const std::vector<engine::Vector3>& normals,
                                          const engine::Ref<engine::GameObject>& other) {
    engine::physics::Collision col;
    col.relativeVelocity = relativeVelocity;
    col.gameObject = other;
    // `other` is dereferenced here, so it must refer to a live object.
    col.transform = engine::Ref<engine::Transform>(other->transform());
    // An empty list of normals leaves the collision without contact points.
    for (const engine::Vector3& normal : normals)
        col.contacts.push_back(
            engine::physics::ContactPoint{engine::Vector3(0.0f, 1.0f, 0.0f), normal, 0.0f, {}, {}});
    return col;
}

inline engine::physics::Collision Contact(const engine::Vector3& relativeVelocity,
                                          const engine::Vector3& normal,
                                          const engine::Ref<engine::GameObject>& other) {
    // The vector type is spelled out so that the call picks the overload above and not this one
    // again.
    return Contact(relativeVelocity, std::vector<engine::Vector3>{normal}, other);
}

}  // namespace test_support
