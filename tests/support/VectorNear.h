#pragma once

#include <gtest/gtest.h>

#include "engine/core/Vector3.h"

namespace test_support {

// Whether two vectors lie within `tolerance` of each other, naming both when they do not.
inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-4f) {
    if ((actual - expected).magnitude() <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

}  // namespace test_support
