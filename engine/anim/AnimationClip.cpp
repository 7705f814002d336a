/*
 * Stores keyframed bone poses, property curves, root movement and events, and answers samples of
 * them at a given time. The setters sort their input and at once refresh what is derived from it:
 * one-key constants, rotation spans, the one-pose flag and the root's end values. The const
 * samplers rely on those results, so a change to the stored data has to go through a setter. Bone
 * sampling finds the pair of keys around a time and blends them, while root sampling takes
 * unwrapped times and adds whole cycles for a loop.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Mathf.h"

namespace engine::anim {
namespace {
// The length is a divisor in the root sampling and the average velocity, so it must not reach
// zero.
constexpr float kMinimumLength = 1e-4f;

template <class Key>
bool ByTime(const Key& a, const Key& b) {
    return a.time < b.time;
}

// The keys either side of `time`, the later one being `after`, and the fraction between them.
template <class Key>
void Between(const std::vector<Key>& keys, float time, size_t after, size_t& first, size_t& second,
             float& fraction) {
    second = after;
    first = second - 1;
    const float span = keys[second].time - keys[first].time;
    // With keys at 1 and 3 and a time of 1.5, the span is 2 and the fraction 0.25. Keys too close
    // to give a positive span yield the earlier key instead of a division by zero.
    fraction = span > 0.0f ? (time - keys[first].time) / span : 0.0f;
}

// The pair of keys around `time` and the fraction between them; both indices equal outside the keys.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, size_t& first, size_t& second, float& fraction) {
    // The search finds the first key strictly later than the time. Where two keys share a time, a
    // sample at exactly that time therefore starts from the last of them, which makes a sudden
    // jump possible.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    if (after == keys.begin()) {
        first = second = 0;
        fraction = 0.0f;
        return;
    }
    if (after == keys.end()) {
        first = second = keys.size() - 1;
        fraction = 0.0f;
        return;
    }
    Between(keys, time, static_cast<size_t>(after - keys.begin()), first, second, fraction);
}

// Whether `after` is the first key later than `time` with a key before it: keys are sorted by time,
// so then it is the one the search finds.
template <class Key>
bool FirstLater(const std::vector<Key>& keys, float time, size_t after) {
    return after > 0 && after < keys.size() && !(time < keys[after - 1].time) && time < keys[after].time;
}

// Tries the hinted key and the one after it before the full search. With keys at 0, 1 and 2, a
// hint of 1 and a time of 1.5, key 1 is not later than the time but key 2 is, so the fraction is
// 0.5 and the hint becomes 2. A stale or out-of-range hint costs only the search, since FirstLater
// checks the index first.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, uint32_t& hint, size_t& first, size_t& second,
             float& fraction) {
    // Widened to size_t so that adding one to the largest hint cannot wrap round.
    for (size_t after = hint; after <= size_t{hint} + 1; ++after) {
        if (FirstLater(keys, time, after)) {
            Between(keys, time, after, first, second, fraction);
            hint = static_cast<uint32_t>(after);
            return;
        }
    }
    Bracket(keys, time, first, second, fraction);
    hint = static_cast<uint32_t>(second);
}
}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : Motion(std::move(name)), loop(loop) {
    SetLength(length);
}

void AnimationClip::SetLength(float seconds) {
    // The new length must be stored before the root's ends are sampled, because the end sample is
    // taken at it. Keys, curves and events keep their times and are not rescaled.
    m_length = std::max(seconds, kMinimumLength);
    KeepRootEnds();
}

// Returns the index of the path's track, adding an empty one if there is none. Both vectors grow
// together, so one index serves both. Growth may move their elements, so references and pointers
// into them must be taken after this call.
size_t AnimationClip::TrackFor(const std::string& path) {
    for (size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].path == path) {
            return i;
        }
    }
    m_bones.push_back(BoneTrack{path, {}, {}});
    m_constants.emplace_back();
    return m_bones.size() - 1;
}

void AnimationClip::SetPositionKeys(const std::string& path, std::vector<PositionKey> keys) {
    // The stable sort keeps keys of equal time in the order given, which decides the value on each
    // side of a jump.
    std::stable_sort(keys.begin(), keys.end(), ByTime<PositionKey>);
    const size_t track = TrackFor(path);
    m_bones[track].position = std::move(keys);
    // One key: whatever the time, both ends of the bracket are that key.
    TrackConstants& constant = m_constants[track];
    constant.position = m_bones[track].position.size() == 1;
    if (constant.position) {
        constant.positionValue = SamplePosition(m_bones[track].position, 0.0f);
    }
    KeepHoldsOnePose();
}

void AnimationClip::SetRotationKeys(const std::string& path, std::vector<RotationKey> keys) {
    std::stable_sort(keys.begin(), keys.end(), ByTime<RotationKey>);
    // Normalised before the constant and the spans are worked out, as both are built from these
    // values.
    for (RotationKey& key : keys) {
        key.value.Normalize();
    }
    const size_t track = TrackFor(path);
    m_bones[track].rotation = std::move(keys);
    TrackConstants& constant = m_constants[track];
    constant.rotation = m_bones[track].rotation.size() == 1;
    if (constant.rotation) {
        constant.rotationValue = SampleRotation(m_bones[track].rotation, 0.0f);
    }
    const std::vector<RotationKey>& rotations = m_bones[track].rotation;
    // Rebuilt in full on each call: span i turns from key i to key i + 1, so n keys give n - 1
    // spans and a single key gives none.
    constant.rotationSpans.clear();
    for (size_t i = 0; i + 1 < rotations.size(); ++i) {
        constant.rotationSpans.push_back(Quaternion::SpanBetween(rotations[i].value, rotations[i + 1].value));
    }
    KeepHoldsOnePose();
}

// A track part with no keys counts as constant, since it leaves the pose alone. Root motion and
// events play no part in the result.
void AnimationClip::KeepHoldsOnePose() {
    m_holdsOnePose = m_properties.empty();
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const bool position = m_bones[i].position.empty() || m_constants[i].position;
        const bool rotation = m_bones[i].rotation.empty() || m_constants[i].rotation;
        m_holdsOnePose = m_holdsOnePose && position && rotation;
    }
}

void AnimationClip::SetPropertyCurve(const std::string& path, const std::string& componentType,
                                     const std::string& property, AnimationCurve curve) {
    for (PropertyTrack& track : m_properties) {
        if (track.path == path && track.componentType == componentType && track.property == property) {
            // Replacing a curve leaves the property list non-empty, so the one-pose flag is
            // already false and stays right.
            track.curve = std::move(curve);
            return;
        }
    }
    m_properties.push_back(PropertyTrack{path, componentType, property, std::move(curve)});
    KeepHoldsOnePose();
}

void AnimationClip::SetRootMotion(RootMotion rootMotion) {
    m_root = std::move(rootMotion);
    m_hasRootMotion = true;
    // Tangents are checked too, because a curve between two zero keys can still swing away from
    // zero when its tangents are not flat. A curve without keys counts as still.
    const auto still = [](const AnimationCurve& curve) {
        return std::all_of(curve.keys().begin(), curve.keys().end(), [](const Keyframe& key) {
            return key.value == 0.0f && key.inTangent == 0.0f && key.outTangent == 0.0f;
        });
    };
    m_rootStill = still(m_root.x) && still(m_root.y) && still(m_root.z) && still(m_root.yaw);
    KeepRootEnds();
}

bool AnimationClip::RootStillBetween(float fromTime, float toTime) const {
    if (!m_hasRootMotion || fromTime == toTime) {
        return true;
    }
    // Whole cycles multiply the loop's zero displacement: zero again, unless there are endless ones.
    return m_rootStill && std::isfinite(fromTime / m_length) && std::isfinite(toTime / m_length);
}

void AnimationClip::KeepRootEnds() {
    RootAt(0.0f, m_rootStart, m_rootStartYaw);
    RootAt(m_length, m_rootEnd, m_rootEndYaw);
}

// The curves run up to the length at the time of this call, so set the length first. At 2 metres
// per second and a length of 3, the curve climbs from 0 to 6.
void AnimationClip::SetRootVelocity(const Vector3& metresPerSecond, float degreesPerSecond) {
    const float end = m_length;
    SetRootMotion(RootMotion{AnimationCurve::Linear(0.0f, 0.0f, end, metresPerSecond.x * end),
                             AnimationCurve::Linear(0.0f, 0.0f, end, metresPerSecond.y * end),
                             AnimationCurve::Linear(0.0f, 0.0f, end, metresPerSecond.z * end),
                             AnimationCurve::Linear(0.0f, 0.0f, end, degreesPerSecond * end)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Inserting after events of equal time keeps them in the order they were added, which is the
    // order they fire in going through the list.
    const auto at = std::upper_bound(m_events.begin(), m_events.end(), event, ByTime<AnimationEvent>);
    m_events.insert(at, std::move(event));
}

Vector3 AnimationClip::averageVelocity() const {
    Vector3 position;
    float yaw = 0.0f;
    SampleRootDelta(0.0f, m_length, position, yaw);
    return position / m_length;
}

float AnimationClip::WrapTime(float time) const {
    return loop ? Mathf::Repeat(time, m_length) : Mathf::Clamp(time, 0.0f, m_length);
}

// The key list must not be empty: the bracket always names at least one key, and it is read
// unchecked.
Vector3 AnimationClip::SamplePosition(const std::vector<PositionKey>& keys, float time) {
    size_t a = 0, b = 0;
    float fraction = 0.0f;
    Bracket(keys, time, a, b, fraction);
    return Vector3::LerpUnclamped(keys[a].value, keys[b].value, fraction);
}

Quaternion AnimationClip::SampleRotation(const std::vector<RotationKey>& keys, float time) {
    size_t a = 0, b = 0;
    float fraction = 0.0f;
    Bracket(keys, time, a, b, fraction);
    return Quaternion::SlerpUnclamped(keys[a].value, keys[b].value, fraction);
}

Vector3 AnimationClip::SamplePosition(const std::vector<PositionKey>& keys, float time, uint32_t& hint) {
    size_t a = 0, b = 0;
    float fraction = 0.0f;
    Bracket(keys, time, hint, a, b, fraction);
    return Vector3::LerpUnclamped(keys[a].value, keys[b].value, fraction);
}

Quaternion AnimationClip::SampleRotation(const std::vector<RotationKey>& keys, float time, uint32_t& hint) {
    size_t a = 0, b = 0;
    float fraction = 0.0f;
    Bracket(keys, time, hint, a, b, fraction);
    return Quaternion::SlerpUnclamped(keys[a].value, keys[b].value, fraction);
}

Quaternion AnimationClip::SampleRotation(size_t track, float time, uint32_t& hint) const {
    const std::vector<RotationKey>& keys = m_bones[track].rotation;
    size_t a = 0, b = 0;
    float fraction = 0.0f;
    Bracket(keys, time, hint, a, b, fraction);
    // Outside the keys both indices are equal and no span belongs to the pair; a one-key track has
    // no spans at all.
    if (b != a + 1) {
        return Quaternion::SlerpUnclamped(keys[a].value, keys[b].value, fraction);
    }
    return Quaternion::SlerpAlong(keys[a].value, m_constants[track].rotationSpans[a], fraction);
}

void AnimationClip::RootAt(float time, Vector3& position, float& yaw) const {
    position = {m_root.x.Evaluate(time), m_root.y.Evaluate(time), m_root.z.Evaluate(time)};
    yaw = m_root.yaw.Evaluate(time);
}

void AnimationClip::RootAtUnwrapped(float time, Vector3& position, float& yaw) const {
    if (!loop) {
        RootAt(Mathf::Clamp(time, 0.0f, m_length), position, yaw);
        return;
    }
    // For a loop of length 2 whose root moves evenly from 0 to 3, time 5 gives 2 whole cycles and
    // a part time of 1: 1.5 + 2 × 3 = 7.5. Rounding down also serves negative times: -0.5 is cycle
    // -1 at part time 1.5, giving 2.25 - 3 = -0.75.
    const float cycles = std::floor(time / m_length);
    RootAt(time - cycles * m_length, position, yaw);
    position += (m_rootEnd - m_rootStart) * cycles;
    yaw += (m_rootEndYaw - m_rootStartYaw) * cycles;
}

void AnimationClip::SampleRootDelta(float fromTime, float toTime, Vector3& position, float& yaw) const {
    RootSample unused;
    SampleRootDelta(fromTime, toTime, position, yaw, unused);
}

void AnimationClip::SampleRootDelta(float fromTime, float toTime, Vector3& position, float& yaw,
                                    RootSample& last) const {
    position = Vector3::zero();
    yaw = 0.0f;
    if (!m_hasRootMotion || fromTime == toTime) {
        return;
    }
    Vector3 from, to;
    float fromYaw = 0.0f, toYaw = 0.0f;
    // Compared bit for bit, so the stored end is reused only for exactly the same time. The match
    // covers the clip and the time alone, so a sample kept from before a change to the clip's root
    // curves, length or looping must be reset by its holder.
    if (last.clip == this && std::bit_cast<uint32_t>(last.time) == std::bit_cast<uint32_t>(fromTime)) {
        from = last.position;
        fromYaw = last.yaw;
    } else {
        RootAtUnwrapped(fromTime, from, fromYaw);
    }
    RootAtUnwrapped(toTime, to, toYaw);
    last = RootSample{this, toTime, to, toYaw};
    position = to - from;
    yaw = toYaw - fromYaw;
}

void AnimationClip::CollectClips(const ParameterReader& /*parameters*/, float weight, bool mirror,
                                 std::vector<WeightedClip>& clips) const {
    // A clip without positive weight is left out. The list holds a plain pointer to this clip,
    // which must outlive it.
    if (weight > 0.0f) {
        clips.push_back(WeightedClip{this, weight, mirror});
    }
}

void AnimationClip::CollectAllClips(std::vector<const AnimationClip*>& clips) const {
    clips.push_back(this);
}

}  // namespace engine::anim
