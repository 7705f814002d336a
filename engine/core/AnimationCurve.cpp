/*
 * Keeps keys sorted by time and evaluates cubic Hermite segments between them. The binary searches
 * in Evaluate, AddKey and MoveKey rely on that order, so keys enter only through the sort in
 * SetKeys or through InsertAt at a position just searched for. AddKey refuses a time already
 * taken, while SetKeys and MoveKey let equal times stand.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

float Slope(const Keyframe& a, const Keyframe& b) {
    const float span = b.time - a.time;
    // Keys at the same time give a flat slope instead of a division by zero.
    return span != 0.0f ? (b.value - a.value) / span : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve() : AnimationCurve(Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const Keyframe start{timeStart, valueStart};
    const Keyframe end{timeEnd, valueEnd};
    const float slope = Slope(start, end);
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    // Stable, so keys at equal times keep the order they were given in.
    std::stable_sort(keys_.begin(), keys_.end(), EarlierKey);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    // Written so that a NaN time reads the first key instead of searching past the end.
    if (!(time > keys_.front().time)) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // Finds the first key later than `time`. The two checks above ensure that it is neither the
    // first key nor the end, and that the segment's span is above zero.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    return EvaluateSegment(*(next - 1), *next, time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    // An infinite tangent on either side makes a step: the first key's value holds until the next
    // key's time.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
        return a.value;
    }
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    // The tangents are slopes per unit of time, so `span` converts them to the 0 to 1 range of t.
    // At t = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto position = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierKey);
    if (position != keys_.end() && position->time == key.time) {
        return -1;
    }
    return InsertAt(position, key);
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe{time, value});
    if (index >= 0) {
        Keyframe& added = keys_[static_cast<size_t>(index)];
        // Measured after the insertion, so the neighbours sit at index - 1 and index + 1. Adding
        // (1, 3) between (0, 0) and (2, 4) gives a slope of 2; the neighbours' own tangents stay
        // as they were.
        added.inTangent = added.outTangent = SmoothTangentAt(static_cast<size_t>(index));
    }
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        throw std::out_of_range("AnimationCurve::RemoveKey: no key at that index");
    }
    keys_.erase(keys_.begin() + index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    // Throws on a bad index before anything has changed.
    RemoveKey(index);
    return InsertAt(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierKey), key);
}

int AnimationCurve::InsertAt(std::vector<Keyframe>::const_iterator position, const Keyframe& key) {
    // The insertion may move the keys, so begin() is read only after it.
    const auto inserted = keys_.insert(position, key);
    return static_cast<int>(inserted - keys_.begin());
}

float AnimationCurve::SmoothTangentAt(size_t index) const {
    const bool hasPrevious = index > 0;
    const bool hasNext = index + 1 < keys_.size();
    if (hasPrevious && hasNext) {
        return Slope(keys_[index - 1], keys_[index + 1]);
    }
    if (hasPrevious) {
        return Slope(keys_[index - 1], keys_[index]);
    }
    if (hasNext) {
        return Slope(keys_[index], keys_[index + 1]);
    }
    return 0.0f;
}

}  // namespace engine
