#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace test_support {

// Every bone of `ragdoll` lies where the rig under `model` posed it, on `layer`. Call it inside
// ASSERT_NO_FATAL_FAILURE: a bone the ragdoll lacks ends the check.
inline void ExpectLyingAsPosed(const engine::Ref<engine::Transform>& model,
                               const engine::Ref<engine::GameObject>& ragdoll, int layer) {
    for (const auto& bone : engine::anim::HumanoidRig::Bones()) {
        SCOPED_TRACE(bone.name);
        const std::string path = engine::anim::HumanoidRig::PathOf(bone.name);
        const engine::Ref<engine::Transform> posed = model->Find(path);
        const engine::Ref<engine::Transform> lying = ragdoll->transform().Find(path);
        ASSERT_TRUE(lying);
        EXPECT_LT(engine::Vector3::Distance(posed->position(), lying->position()), 1e-4f);
        EXPECT_LT(engine::Quaternion::Angle(posed->rotation(), lying->rotation()), 0.05f);
        EXPECT_EQ(lying->gameObject().layer(), layer);
    }
}

}  // namespace test_support
