/*
 * Samples animation clips, blends them and writes the outcome to a rig's transforms and animatable
 * components. Bind turns track paths into slot numbers, and every pose array is indexed by those
 * slots, so a pose must be sized for the current binding. Accumulate adds weighted samples to a
 * layer's pose, AddScaled can merge one pose into another, Combine lays the layers over each other
 * starting with layer 0, and Write hands the result to the objects. Sums stay undivided until
 * Combine, which fills missing weight from the rest pose. The shortcuts flag switches on
 * constants, key hints and skipped work.
 */
#include "engine/anim/AnimatorBindings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/IAnimatable.h"
#include "engine/anim/RigSearch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {
namespace {

// The result is generally not a unit quaternion; it is only a term for Sum, and Combine normalizes
// the total.
Quaternion Scaled(const Quaternion& q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}
Quaternion Sum(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// Sums of rotations only average well on one hemisphere: turn q to the side of the reference.
Quaternion SameHemisphere(const Quaternion& q, const Quaternion& reference) {
    return Quaternion::Dot(q, reference) < 0.0f ? Scaled(q, -1.0f) : q;
}

// Mirroring across the body's plane of symmetry (the YZ plane).
Vector3 Mirrored(const Vector3& p) {
    return {-p.x, p.y, p.z};
}
// A reflection in x keeps the x part of a rotation axis and reverses the turn about y and z: 90
// degrees about y becomes -90 degrees about y, while a turn about x stays as it is.
Quaternion Mirrored(const Quaternion& q) {
    return {q.x, -q.y, -q.z, q.w};
}

// Bit for bit: -0 and 0, or two NaNs, are not taken for each other.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(float) == 0, "floats only, no padding");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Gives null both for a reference that no longer resolves and for a component that is not
// animatable, so callers need only one test.
IAnimatable* Animatable(const Ref<Component>& component) {
    Component* live = component.Get();
    return live ? dynamic_cast<IAnimatable*>(live) : nullptr;
}

// `count` values of all bits zero (+0 in every float): a pose is cleared before every blend, and
// clearing its bytes at once is what the element by element fill cost most of.
template <class T>
void ZeroFill(std::vector<T>& values, size_t count) {
    // Overwriting the bytes of an object is only defined for trivially copyable types.
    static_assert(std::is_trivially_copyable_v<T>);
    values.resize(count);
    // An empty vector may return a null data pointer, which memset must not be given even for zero
    // bytes.
    if (count > 0) {
        std::memset(static_cast<void*>(values.data()), 0, count * sizeof(T));
    }
}

}  // namespace

// Must run with the binding's bone and property counts before Accumulate or Combine use the pose,
// because they index it by slot without a bounds check.
void AnimatorPose::Reset(size_t bones, size_t propertyCount) {
    ZeroFill(positions, bones);
    ZeroFill(rotations, bones);
    ZeroFill(positionWeights, bones);
    ZeroFill(rotationWeights, bones);
    ZeroFill(properties, propertyCount);
    ZeroFill(propertyWeights, propertyCount);
    totalWeight = 0.0f;
}

void AnimatorPose::AddScaled(const AnimatorPose& other, float weight) {
    // An empty or differently sized pose adds nothing, not even to totalWeight. This also keeps
    // the division below away from zero.
    if (other.totalWeight <= 0.0f || weight <= 0.0f || other.positions.size() != positions.size() ||
        other.properties.size() != properties.size()) {
        return;
    }
    // Rescales the other pose so that its whole weight becomes `weight`. With a total of 2 and a
    // weight of 0.5 the scale is 0.25: a bone weighted 1 of 2 arrives as 0.25 of 0.5, still half
    // covered, so Combine fills the same share from the rest pose.
    const float scale = weight / other.totalWeight;
    for (size_t s = 0; s < positions.size(); ++s) {
        positions[s] += other.positions[s] * scale;
        positionWeights[s] += other.positionWeights[s] * scale;
        // Both sums were turned to the rest rotation's side, so they add without cancelling.
        rotations[s] = Sum(rotations[s], Scaled(other.rotations[s], scale));
        rotationWeights[s] += other.rotationWeights[s] * scale;
    }
    for (size_t s = 0; s < properties.size(); ++s) {
        properties[s] += other.properties[s] * scale;
        propertyWeights[s] += other.propertyWeights[s] * scale;
    }
    totalWeight += weight;
}

// m_rest is left alone on purpose of the rebind: a rig already moved by animation must get back
// the rest pose recorded first, not its present pose.
void AnimatorBindings::Clear() {
    m_bones.clear();
    m_properties.clear();
    m_clips.clear();
    m_slotsByPath.clear();
}

void AnimatorBindings::Bind(Transform& root, const std::vector<const AnimationClip*>& clips,
                            const std::vector<AnimatorControllerLayer>& layers,
                            const std::vector<std::string>& posedBones) {
    Clear();
    // Posed bones get a slot even if no clip names them, and the rotation flag makes Combine and
    // Write handle them. Names not found in the rig are passed over.
    for (const std::string& name : posedBones) {
        const int slot = KnownBoneSlot(root, name, layers);
        if (slot >= 0) {
            m_bones[static_cast<size_t>(slot)].animatesRotation = true;
        }
    }
    for (const AnimationClip* clip : clips) {
        ClipSlots slots;
        // One entry goes into each list per track, -1 included, so that Accumulate can index both
        // lists by track number.
        for (const AnimationClip::BoneTrack& track : clip->boneTracks()) {
            slots.bones.push_back(KnownBoneSlot(root, track.path, layers));
            slots.mirroredBones.push_back(KnownBoneSlot(root, RigSearch::MirroredName(track.path), layers));
            // Whether a clip plays mirrored is only known in Accumulate, so both target slots are
            // marked. Several tracks can share a slot, hence the flags are only ever switched on.
            for (const int slot : {slots.bones.back(), slots.mirroredBones.back()}) {
                if (slot >= 0) {
                    m_bones[static_cast<size_t>(slot)].animatesPosition |= !track.position.empty();
                    m_bones[static_cast<size_t>(slot)].animatesRotation |= !track.rotation.empty();
                }
            }
        }
        for (size_t i = 0; i < clip->propertyTracks().size(); ++i) {
            slots.properties.push_back(PropertySlot(root, *clip, i));
        }
        m_clips.emplace(clip, std::move(slots));
    }
    // The paths were resolved against this root and hold only for this bind.
    m_slotsByPath.clear();
}

int AnimatorBindings::KnownBoneSlot(Transform& root, const std::string& path,
                                    const std::vector<AnimatorControllerLayer>& layers) {
    // A path found again finds the same bone, and so the slot the first finding gave it.
    const auto known = m_slotsByPath.find(path);
    if (known != m_slotsByPath.end()) {
        return known->second;
    }
    const int slot = BoneSlot(root, path, layers);
    // A miss is stored as -1 too, so a path absent from the rig is searched for only once per
    // bind.
    m_slotsByPath.emplace(path, slot);
    return slot;
}

int AnimatorBindings::BoneSlot(Transform& root, const std::string& path,
                               const std::vector<AnimatorControllerLayer>& layers) {
    const Ref<Transform> bone = RigSearch::FindBone(root, path);
    if (!bone) {
        return -1;
    }
    // Different paths can lead to the same bone, for instance a track's own path and another
    // track's mirrored name. They must share one slot, or Write would set the transform twice with
    // competing values.
    for (size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].transform == bone) {
            return static_cast<int>(i);
        }
    }
    // Records the present local pose only if this bone has none yet; on a later bind the first
    // recorded values are used.
    const auto [rest, added] =
        m_rest.try_emplace(bone.id().Packed(), Rest{bone->localPosition(), bone->localRotation()});
    Bone slot;
    slot.transform = bone;
    slot.restPosition = rest->second.position;
    slot.restRotation = rest->second.rotation;
    for (const AnimatorControllerLayer& layer : layers) {
        // An empty mask allows every bone. Otherwise the bone's own name, not the track path, must
        // be listed. The result is stored per layer, so a changed mask or layer list takes effect
        // only with a new bind.
        const bool allowed = layer.mask.empty() || std::find(layer.mask.begin(), layer.mask.end(),
                                                             bone->name()) != layer.mask.end();
        slot.layerAllowed.push_back(allowed);
    }
    m_bones.push_back(std::move(slot));
    return static_cast<int>(m_bones.size() - 1);
}

float AnimatorBindings::ReadProperty(const Property& property, bool& found) {
    float value = 0.0f;
    const IAnimatable* animatable = Animatable(property.component);
    found = animatable != nullptr && animatable->GetAnimatedFloat(property.name, value);
    return value;
}

int AnimatorBindings::PropertySlot(Transform& root, const AnimationClip& clip, size_t track) {
    const AnimationClip::PropertyTrack& wanted = clip.propertyTracks()[track];
    const Ref<Transform> target = RigSearch::FindBone(root, wanted.path);
    if (!target) {
        return -1;
    }
    Ref<Component> component;
    for (const auto& candidate : target->gameObject().components()) {
        // The first component with the right type name that is also animatable wins; later ones of
        // the same type are not considered.
        if (candidate->GetTypeName() == wanted.componentType && dynamic_cast<IAnimatable*>(candidate.get())) {
            component = Ref<Component>(candidate.get());
            break;
        }
    }
    if (!component) {
        return -1;
    }
    // Clips that drive the same property of the same component share a slot, so that their values
    // blend.
    for (size_t i = 0; i < m_properties.size(); ++i) {
        if (m_properties[i].component == component && m_properties[i].name == wanted.property) {
            return static_cast<int>(i);
        }
    }
    Property property{component, wanted.property, 0.0f, Animatable(component)};
    bool found = false;
    // The value read now becomes the rest value. A property the component does not report gets no
    // slot, so it is neither blended nor written.
    property.rest = ReadProperty(property, found);
    if (!found) {
        return -1;
    }
    m_properties.push_back(std::move(property));
    return static_cast<int>(m_properties.size() - 1);
}

void AnimatorBindings::Accumulate(const WeightedClip& weighted, float time, float weight, size_t layerIndex,
                                  bool shortcuts, AnimatorPose& pose) const {
    const auto found = m_clips.find(weighted.clip);
    if (found == m_clips.end() || weight <= 0.0f) {
        return;
    }
    const AnimationClip& clip = *weighted.clip;
    const ClipSlots& slots = found->second;
    const float at = clip.WrapTime(time);
    const std::vector<AnimationClip::BoneTrack>& tracks = clip.boneTracks();
    // The first layer's blend reads every bone whatever its mask says.
    const bool masked = shortcuts && layerIndex > 0;
    std::vector<uint32_t>& hints = slots.keyHints;
    // Each track has two hints, 2 * i for position and 2 * i + 1 for rotation. They are sized on
    // first use, as neither Bind nor a restored answer fills them.
    if (shortcuts && hints.size() != tracks.size() * 2) {
        hints.assign(tracks.size() * 2, 0);
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int slot = weighted.mirror ? slots.mirroredBones[i] : slots.bones[i];
        if (slot < 0) {
            continue;
        }
        const auto s = static_cast<size_t>(slot);
        // Combine ignores masked bones on layers above 0, so leaving them out here saves the
        // sampling without changing the result.
        if (masked && !m_bones[s].layerAllowed[layerIndex]) {
            continue;
        }
        if (!tracks[i].position.empty()) {
            const Vector3* constant = shortcuts ? clip.ConstantPosition(i) : nullptr;
            const Vector3 position = constant    ? *constant
                                     : shortcuts ? AnimationClip::SamplePosition(tracks[i].position, at, hints[2 * i])
                                                 : AnimationClip::SamplePosition(tracks[i].position, at);
            pose.positions[s] += (weighted.mirror ? Mirrored(position) : position) * weight;
            pose.positionWeights[s] += weight;
        }
        if (!tracks[i].rotation.empty()) {
            const Quaternion* constant = shortcuts ? clip.ConstantRotation(i) : nullptr;
            Quaternion rotation = constant    ? *constant
                                  : shortcuts ? clip.SampleRotation(i, at, hints[2 * i + 1])
                                              : AnimationClip::SampleRotation(tracks[i].rotation, at);
            // Mirroring has to come first, since it can change which side of the rest rotation the
            // sample lies on. The reference belongs to the slot being driven, which for a mirrored
            // clip is the other bone.
            rotation =
                SameHemisphere(weighted.mirror ? Mirrored(rotation) : rotation, m_bones[s].restRotation);
            pose.rotations[s] = Sum(pose.rotations[s], Scaled(rotation, weight));
            pose.rotationWeights[s] += weight;
        }
    }
    const std::vector<AnimationClip::PropertyTrack>& properties = clip.propertyTracks();
    for (size_t i = 0; i < properties.size(); ++i) {
        if (slots.properties[i] >= 0) {
            const auto s = static_cast<size_t>(slots.properties[i]);
            pose.properties[s] += properties[i].curve.Evaluate(at) * weight;
            pose.propertyWeights[s] += weight;
        }
    }
    // Counts the clip even where it had no track for a bone. The difference between this total and
    // the bone's own weight is what tells Combine how much rest pose to mix in.
    pose.totalWeight += weight;
}

// Layer 0 overwrites result and higher layers blend onto what is there, so calls must go upward
// from 0. Layer 0 uses neither layerWeight nor mode, and takes no notice of its mask.
void AnimatorBindings::Combine(const AnimatorPose& layer, size_t layerIndex, float layerWeight,
                               AnimatorLayerBlendingMode mode, bool shortcuts, AnimatorPose& result) const {
    const float total = layer.totalWeight;
    for (size_t s = 0; s < m_bones.size(); ++s) {
        const Bone& bone = m_bones[s];
        if (layerIndex == 0) {
            // Silent parts of the clips, and a layer playing nothing, hold the rest pose. Most bones of a
            // humanoid are only ever turned: their positions go nowhere.
            if (bone.animatesPosition || !shortcuts) {
                // The weight of clips that were silent about this bone goes to the rest position.
                // With x = 4 at weight 0.75, a total of 1 and rest x = 2, the sum is 3 + 2 * 0.25
                // = 3.5. The max keeps rounding from producing a negative gap.
                const float positionGap = std::max(total - layer.positionWeights[s], 0.0f);
                const Vector3 position = layer.positions[s] + bone.restPosition * positionGap;
                result.positions[s] = total > 0.0f ? position / total : bone.restPosition;
            }
            if (bone.animatesRotation || !shortcuts) {
                const float rotationGap = std::max(total - layer.rotationWeights[s], 0.0f);
                const Quaternion rotation = Sum(layer.rotations[s], Scaled(bone.restRotation, rotationGap));
                // Normalizing removes the scale of the weighted sum, so no division by total is
                // needed.
                result.rotations[s] = total > 0.0f ? rotation.normalized() : bone.restRotation;
            }
            continue;
        }
        if (!bone.layerAllowed[layerIndex] || total <= 0.0f) {
            continue;
        }
        if (layer.positionWeights[s] > 0.0f) {
            // Here the average is taken over the clips that did move the bone, and the silent
            // share lowers t instead: with layerWeight 1 and half the total weight on this bone,
            // the layer goes halfway from the result below.
            const Vector3 position = layer.positions[s] / layer.positionWeights[s];
            const float t = layerWeight * layer.positionWeights[s] / total;
            result.positions[s] = mode == AnimatorLayerBlendingMode::Additive
                                      ? result.positions[s] + (position - bone.restPosition) * t
                                      : Vector3::Lerp(result.positions[s], position, t);
        }
        if (layer.rotationWeights[s] > 0.0f) {
            const Quaternion rotation = layer.rotations[s].normalized();
            const float t = layerWeight * layer.rotationWeights[s] / total;
            // Additive mode takes the turn from the rest rotation to the layer's rotation, scales
            // it by t through a Slerp from identity, and applies it on top of the lower layers. A
            // bone at its rest rotation therefore adds nothing.
            result.rotations[s] =
                mode == AnimatorLayerBlendingMode::Additive
                    ? result.rotations[s] *
                          Quaternion::Slerp(Quaternion::identity(),
                                            Quaternion::Inverse(bone.restRotation) * rotation, t)
                    : Quaternion::Slerp(result.rotations[s], rotation, t);
        }
    }
    // Properties follow the same scheme as positions, but layer masks do not apply to them.
    for (size_t s = 0; s < m_properties.size(); ++s) {
        const float weight = layer.propertyWeights[s];
        if (layerIndex == 0) {
            const float gap = std::max(total - weight, 0.0f);
            result.properties[s] = total > 0.0f ? (layer.properties[s] + m_properties[s].rest * gap) / total
                                                : m_properties[s].rest;
        } else if (weight > 0.0f && total > 0.0f) {
            const float value = layer.properties[s] / weight;
            const float t = layerWeight * weight / total;
            result.properties[s] = mode == AnimatorLayerBlendingMode::Additive
                                       ? result.properties[s] + (value - m_properties[s].rest) * t
                                       : result.properties[s] + (value - result.properties[s]) * t;
        }
    }
}

// Tells whether Combine would apply any part of a layer above 0, by the same tests: some total
// weight, and a weighted bone that the mask allows or a weighted property.
bool AnimatorBindings::Moves(const AnimatorPose& layer, size_t layerIndex) const {
    if (layer.totalWeight <= 0.0f) {
        return false;
    }
    for (size_t s = 0; s < m_bones.size(); ++s) {
        if (m_bones[s].layerAllowed[layerIndex] &&
            (layer.positionWeights[s] > 0.0f || layer.rotationWeights[s] > 0.0f)) {
            return true;
        }
    }
    return std::any_of(layer.propertyWeights.begin(), layer.propertyWeights.end(),
                       [](float weight) { return weight > 0.0f; });
}

size_t AnimatorBindings::NextTouched(size_t from) const {
    // Reads only, so that the scan over bones nobody touched stays a tight loop.
    for (size_t s = from; s < m_bones.size(); ++s) {
        const Bone& slot = m_bones[s];
        const Transform* bone = slot.transform.Get();
        // A bone counts as touched if it was never written with shortcuts on, or if its version
        // has moved since. Bones that are gone are skipped, and the bone count serves as the end
        // mark.
        if (bone != nullptr && !(slot.written && bone->writeVersion() == slot.writtenVersion)) {
            return s;
        }
    }
    return m_bones.size();
}

// sameAsLastWrite must be true only for an unchanged pose; otherwise new values would not reach
// bones that nobody else has written.
void AnimatorBindings::Write(const AnimatorPose& pose, bool shortcuts, bool sameAsLastWrite) {
    // When the pose is the one the last write was given, it need only go again to the bones that
    // someone else wrote since: a scan that only reads skips to them.
    const bool skipUntouched = shortcuts && sameAsLastWrite;
    for (size_t s = skipUntouched ? NextTouched(0) : 0; s < m_bones.size();
         s = skipUntouched ? NextTouched(s + 1) : s + 1) {
        Bone& slot = m_bones[s];
        Transform* bone = slot.transform.Get();
        if (bone == nullptr) {
            continue;
        }
        const bool untouched = shortcuts && slot.written && bone->writeVersion() == slot.writtenVersion;
        if (slot.animatesPosition) {
            // Equal values alone are not enough to skip the setter: if something else wrote the
            // bone, the remembered value no longer tells what the transform holds.
            if (!(untouched && SameBits(pose.positions[s], slot.writtenPosition))) {
                bone->SetLocalPosition(pose.positions[s]);
            }
            slot.writtenPosition = pose.positions[s];
        }
        if (slot.animatesRotation) {
            if (!(untouched && SameBits(pose.rotations[s], slot.writtenRotation))) {
                bone->SetLocalRotation(pose.rotations[s]);
            }
            slot.writtenRotation = pose.rotations[s];
        }
        // A write without shortcuts clears the mark, so the next write treats each bone as
        // touched.
        slot.written = shortcuts;
        // Read after both setters, so that a version change they cause is not mistaken for someone
        // else's write.
        slot.writtenVersion = bone->writeVersion();
    }
    for (size_t s = 0; s < m_properties.size(); ++s) {
        const Property& property = m_properties[s];
        // The cached pointer saves the cast but cannot show that its component is gone, so the
        // reference is checked first. Properties are set on each call, even for an unchanged pose,
        // as no version is kept for them.
        IAnimatable* animatable = shortcuts ? (property.component.Get() != nullptr ? property.animatable : nullptr)
                                            : Animatable(property.component);
        if (animatable != nullptr) {
            animatable->SetAnimatedFloat(property.name, pose.properties[s]);
        }
    }
}

// Restores position and rotation of each bound bone still present, including a part that no clip
// animates, then puts each property back to the value read at bind.
void AnimatorBindings::WriteRestPose() const {
    for (const Bone& bone : m_bones) {
        if (Transform* transform = bone.transform.Get()) {
            transform->SetLocalPosition(bone.restPosition);
            transform->SetLocalRotation(bone.restRotation);
        }
    }
    for (const Property& property : m_properties) {
        if (IAnimatable* animatable = Animatable(property.component)) {
            animatable->SetAnimatedFloat(property.name, property.rest);
        }
    }
}

}  // namespace engine::anim
