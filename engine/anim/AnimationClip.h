#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Motion.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::anim {

struct PositionKey {
    float time = 0.0f;
    Vector3 value;
};

struct RotationKey {
    float time = 0.0f;
    Quaternion value;
};

// Keyframed local poses of bones, float properties of components, a root-motion curve and events,
// built in code. A bone path is relative to the animator's object ("metarig/hips/spine"); a single
// name ("spine") also finds the bone anywhere below it, which survives re-parenting of the rig.
class AnimationClip final : public Motion {
public:
    struct BoneTrack {
        std::string path;
        // Linear between keys; an empty list leaves that part of the pose alone.
        std::vector<PositionKey> position;
        std::vector<RotationKey> rotation;
    };
    struct PropertyTrack {
        std::string path;
        std::string componentType;
        std::string property;
        AnimationCurve curve;
    };
    // Movement of the object itself, in its own axes at the start of the clip: metres and degrees of
    // yaw since time 0.
    struct RootMotion {
        AnimationCurve x, y, z, yaw;
    };

    AnimationClip(std::string name, float length, bool loop = true);

    // Seconds; at least a tiny positive value so that normalised time stays finite.
    float length() const { return m_length; }
    void SetLength(float seconds);
    bool loop = true;
    bool isLooping() const override { return loop; }

    void SetPositionKeys(const std::string& path, std::vector<PositionKey> keys);
    void SetRotationKeys(const std::string& path, std::vector<RotationKey> keys);
    void SetPropertyCurve(const std::string& path, const std::string& componentType,
                          const std::string& property, AnimationCurve curve);
    void SetRootMotion(RootMotion rootMotion);
    // Root motion at a constant velocity (metres per second in the object's axes) and turn rate.
    void SetRootVelocity(const Vector3& metresPerSecond, float degreesPerSecond = 0.0f);
    void AddEvent(AnimationEvent event);

    const std::vector<BoneTrack>& boneTracks() const { return m_bones; }
    const std::vector<PropertyTrack>& propertyTracks() const { return m_properties; }
    const std::vector<AnimationEvent>& events() const { return m_events; }
    bool hasRootMotion() const { return m_hasRootMotion; }
    // Metres per second of the root over one cycle.
    Vector3 averageVelocity() const;

    // The time within the clip that an unwrapped playing time shows: wrapped for a loop, clamped otherwise.
    float WrapTime(float time) const;
    static Vector3 SamplePosition(const std::vector<PositionKey>& keys, float time);
    static Quaternion SampleRotation(const std::vector<RotationKey>& keys, float time);
    // The same samples, looked for first where the last sample of these keys found them (`hint`, any
    // value at first) and just after; `hint` is left where this one found them. A player's time moves
    // on a little each step, so the search of the keys is mostly skipped.
    static Vector3 SamplePosition(const std::vector<PositionKey>& keys, float time, uint32_t& hint);
    static Quaternion SampleRotation(const std::vector<RotationKey>& keys, float time, uint32_t& hint);
    // The rotation of one of this clip's bone tracks, bit for bit what the sample of its keys above
    // gives: the turn between each pair of keys, which every sample between them starts from, is
    // worked out once when the keys are set.
    Quaternion SampleRotation(size_t track, float time, uint32_t& hint) const;
    // What a bone track samples to at every time when its keys cannot vary (a single key), so that a
    // player need not search them each step; null when the track varies or has no such keys.
    const Vector3* ConstantPosition(size_t track) const {
        return m_constants[track].position ? &m_constants[track].positionValue : nullptr;
    }
    const Quaternion* ConstantRotation(size_t track) const {
        return m_constants[track].rotation ? &m_constants[track].rotationValue : nullptr;
    }
    // Every track samples the same at every time: no property curves, and bone tracks of one key.
    bool holdsOnePose() const { return m_holdsOnePose; }
    // Root displacement and yaw between two unwrapped playing times (either order), whole cycles included.
    void SampleRootDelta(float fromTime, float toTime, Vector3& position, float& yaw) const;
    // The root where a player's last sample left it: a player whose steps follow on from each other
    // starts each step where the last one ended, so that end need not be sampled twice.
    struct RootSample {
        const AnimationClip* clip = nullptr;
        float time = 0.0f;
        Vector3 position;
        float yaw = 0.0f;
    };
    // The same as above; `last` holds the end of the previous call and takes this call's end.
    void SampleRootDelta(float fromTime, float toTime, Vector3& position, float& yaw, RootSample& last) const;
    // Whether SampleRootDelta gives zeros (of either sign) between these times: the clip has no root
    // motion, or one whose curves hold at zero, and the times count a finite number of cycles.
    bool RootStillBetween(float fromTime, float toTime) const;
    // Calls `fire` for every event whose time lies in [fromTime, toTime) going forwards, or in
    // (toTime, fromTime] going backwards; times are unwrapped, so a loop fires its events every cycle.
    template <class F>
    void ForEachEventBetween(float fromTime, float toTime, F&& fire) const;

    void CollectClips(const ParameterReader& parameters, float weight, bool mirror,
                      std::vector<WeightedClip>& clips) const override;
    void CollectAllClips(std::vector<const AnimationClip*>& clips) const override;

private:
    // Per bone track, the samples that do not depend on time.
    struct TrackConstants {
        bool position = false;
        bool rotation = false;
        Vector3 positionValue;
        Quaternion rotationValue;
        // One per pair of neighbouring rotation keys.
        std::vector<SlerpSpan> rotationSpans;
    };

    size_t TrackFor(const std::string& path);
    void RootAt(float time, Vector3& position, float& yaw) const;
    // The root at an unwrapped time: whole cycles of a loop's displacement plus the part cycle.
    void RootAtUnwrapped(float time, Vector3& position, float& yaw) const;
    // The root at the start and at the end of the clip, which every looped sample adds whole cycles of.
    void KeepRootEnds();
    void KeepHoldsOnePose();

    float m_length = 1.0f;
    std::vector<BoneTrack> m_bones;
    std::vector<TrackConstants> m_constants;
    bool m_holdsOnePose = true;
    std::vector<PropertyTrack> m_properties;
    std::vector<AnimationEvent> m_events;
    RootMotion m_root;
    bool m_hasRootMotion = false;
    // Every key of the root's curves is zero, tangents included, so they give zero at every time.
    bool m_rootStill = true;
    Vector3 m_rootStart, m_rootEnd;
    float m_rootStartYaw = 0.0f, m_rootEndYaw = 0.0f;
};

template <class F>
void AnimationClip::ForEachEventBetween(float fromTime, float toTime, F&& fire) const {
    if (m_events.empty() || fromTime == toTime) {
        return;
    }
    const bool forward = toTime > fromTime;
    const float low = forward ? fromTime : toTime;
    const float high = forward ? toTime : fromTime;
    // Without a loop only the clip's single cycle holds events.
    const int firstCycle = loop ? static_cast<int>(std::floor(low / m_length)) : 0;
    // A huge step (a paused game resumed, a tiny clip) fires each event at most a few times.
    const int lastCycle = loop ? std::min(static_cast<int>(std::floor(high / m_length)), firstCycle + 8) : 0;
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const AnimationEvent& event : m_events) {
            const float at = event.time + static_cast<float>(cycle) * m_length;
            const bool inside = forward ? (at >= low && at < high) : (at > low && at <= high);
            if (inside) {
                fire(event);
            }
        }
    }
}

}  // namespace engine::anim
