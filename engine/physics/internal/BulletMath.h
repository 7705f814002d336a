#pragma once

// Conversions between the engine's math types and Bullet's. Both use the same vector and quaternion
// formulas, so the game's left-handed space needs no change of sign.

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::physics::internal {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Exact comparison: a pose that differs in any bit was written by someone else.
inline bool SameBits(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool SameBits(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A scale read back from a rotated matrix wobbles in its last bits; that is no change of scale. Each
// axis is close when it lies within 1e-5 of the larger of one and the first scale's axis; the three
// are compared at once, since every placing of a collider asks at every step (a NaN compares as apart).
inline bool SameScale(const Vector3& a, const Vector3& b) {
    const __m128 signless = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 x = _mm_setr_ps(a.x, a.y, a.z, 0.0f);
    const __m128 y = _mm_setr_ps(b.x, b.y, b.z, 0.0f);
    const __m128 difference = _mm_and_ps(_mm_sub_ps(x, y), signless);
    const __m128 reach =
        _mm_mul_ps(_mm_set1_ps(1e-5f), _mm_max_ps(_mm_and_ps(x, signless), _mm_set1_ps(1.0f)));
    return (_mm_movemask_ps(_mm_cmple_ps(difference, reach)) & 7) == 7;
}

}  // namespace engine::physics::internal
