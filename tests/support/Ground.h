#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BoxCollider.h"

namespace test_support {

// A static box of `size` centred below the origin, so that its top face is the plane y = 0.
inline engine::Ref<engine::GameObject> CreateGround(const engine::Vector3& size) {
    const engine::Ref<engine::GameObject> ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0.0f, -size.y * 0.5f, 0.0f});
    ground->AddComponent<engine::physics::BoxCollider>()->size = size;
    return ground;
}

}  // namespace test_support
