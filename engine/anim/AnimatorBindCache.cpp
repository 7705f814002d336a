/*
 * Replays a bind worked out for one rig on another rig of the same shape. Keep flattens the rig
 * into a pre-order list and stores each bone slot as an index into it, together with the inputs
 * the bind depended on. Restore flattens the new rig the same way, looks for an answer whose
 * inputs and shape match, and turns the indices back into that rig's own transforms. Both go
 * through Walk, which refills m_nodes, so the list describes only the rig walked last. Keep needs
 * bindings that were already bound with the same clips.
 */
#include "engine/anim/AnimatorBindCache.h"

#include <cstring>
#include <unordered_map>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorBindings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {
namespace {

// A few rig shapes per controller at most (a body and its look-alikes); more only cost the walk.
constexpr size_t kMaxAnswers = 4;

// Compares raw bytes, so 0 and -0 count as different; T must have no padding, whose bytes would be
// compared too.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Children are pushed last to first so that the first child is popped next. A root with children A
// and B, where A has a child C, pushes B then A and comes out as root, A, C, B. Restore and Keep
// must see the same order, since a kept node index has no other meaning.
void AnimatorBindCache::Walk(Transform& root) {
    m_nodes.clear();
    m_nodes.push_back(&root);
    std::vector<GameObject*> stack;
    const auto pushChildren = [&stack](const GameObject& object) {
        for (auto it = object.children().rbegin(); it != object.children().rend(); ++it) {
            stack.push_back(it->get());
        }
    };
    pushChildren(root.gameObject());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        m_nodes.push_back(&object->transform());
        pushChildren(*object);
    }
}

bool AnimatorBindCache::Fits(const Answer& answer, const std::vector<const AnimationClip*>& clips,
                             const std::vector<AnimatorControllerLayer>& layers,
                             const std::vector<std::string>& posedBones) const {
    if (answer.clips != clips || answer.posedBones != posedBones || answer.masks.size() != layers.size()) {
        return false;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        if (answer.masks[i] != layers[i].mask) {
            return false;
        }
    }
    // Equal clip pointers do not prove equal contents, so the bone tracks are compared too.
    // Indexing answer.tracks by c is in range because Keep adds one entry per clip and the clip
    // lists were just found equal.
    for (size_t c = 0; c < clips.size(); ++c) {
        const std::vector<AnimationClip::BoneTrack>& tracks = clips[c]->boneTracks();
        const std::vector<Track>& kept = answer.tracks[c];
        if (tracks.size() != kept.size()) {
            return false;
        }
        for (size_t t = 0; t < tracks.size(); ++t) {
            // The kept flags mean "has keys" while empty() means the opposite, so equality is the
            // mismatch here: a track with position keys gives false against a kept true and
            // passes.
            if (tracks[t].path != kept[t].path || tracks[t].position.empty() == kept[t].position ||
                tracks[t].rotation.empty() == kept[t].rotation) {
                return false;
            }
        }
    }
    return true;
}

bool AnimatorBindCache::Restore(AnimatorBindings& bindings, Transform& root,
                                const std::vector<const AnimationClip*>& clips,
                                const std::vector<AnimatorControllerLayer>& layers,
                                const std::vector<std::string>& posedBones) {
    if (m_answers.empty()) {
        return false;
    }
    Walk(root);
    for (const Answer& answer : m_answers) {
        // The size test also guards the loop below, which indexes childCounts and names by node.
        if (answer.names.size() != m_nodes.size() || !Fits(answer, clips, layers, posedBones)) {
            continue;
        }
        bool same = true;
        // Names in pre-order leave the tree open, but child counts settle it: root, A, C, B with
        // counts 2, 1, 0, 0 puts C under A, while 3, 0, 0, 0 makes all three children of the root.
        for (size_t i = 0; i < m_nodes.size() && same; ++i) {
            const GameObject& object = m_nodes[i]->gameObject();
            same = object.children().size() == answer.childCounts[i] && object.name() == answer.names[i];
        }
        if (!same) {
            continue;
        }
        // Bindings are first touched here, after a full match, so a false return leaves them as
        // they were.
        bindings.Clear();
        bindings.m_bones.reserve(answer.slots.size());
        for (const Slot& kept : answer.slots) {
            const Ref<Transform> bone(m_nodes[static_cast<size_t>(kept.node)]);
            // A rest pose recorded by an earlier bind wins over the transform's present values, as
            // in BoneSlot.
            const auto [rest, added] = bindings.m_rest.try_emplace(
                bone.id().Packed(), AnimatorBindings::Rest{bone->localPosition(), bone->localRotation()});
            AnimatorBindings::Bone slot;
            slot.transform = bone;
            slot.restPosition = rest->second.position;
            slot.restRotation = rest->second.rotation;
            slot.layerAllowed = kept.layerAllowed;
            slot.animatesPosition = kept.animatesPosition;
            slot.animatesRotation = kept.animatesRotation;
            bindings.m_bones.push_back(std::move(slot));
        }
        for (size_t c = 0; c < clips.size(); ++c) {
            AnimatorBindings::ClipSlots slots;
            slots.bones = answer.bones[c];
            slots.mirroredBones = answer.mirroredBones[c];
            // Looked up afresh in clip and track order, as Bind does, so that property slots get
            // the same numbers as in a full bind.
            for (size_t i = 0; i < clips[c]->propertyTracks().size(); ++i) {
                slots.properties.push_back(bindings.PropertySlot(root, *clips[c], i));
            }
            bindings.m_clips.emplace(clips[c], std::move(slots));
        }
        return true;
    }
    return false;
}

// Does not check for an equal answer, so calling it after a successful Restore would spend a place
// on a duplicate.
void AnimatorBindCache::Keep(const AnimatorBindings& bindings, Transform& root,
                             const std::vector<const AnimationClip*>& clips,
                             const std::vector<AnimatorControllerLayer>& layers,
                             const std::vector<std::string>& posedBones) {
    Walk(root);
    Answer answer;
    std::unordered_map<const Transform*, int> nodeOf;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const GameObject& object = m_nodes[i]->gameObject();
        answer.names.push_back(object.name());
        answer.childCounts.push_back(object.children().size());
        nodeOf.emplace(m_nodes[i], static_cast<int>(i));
    }
    for (const AnimatorBindings::Bone& bone : bindings.m_bones) {
        const auto node = nodeOf.find(bone.transform.Get());
        if (node == nodeOf.end()) {
            // Bound outside the rig's own objects: nothing that the shape could vouch for.
            return;
        }
        answer.slots.push_back({node->second, bone.layerAllowed, bone.animatesPosition, bone.animatesRotation});
    }
    answer.posedBones = posedBones;
    answer.clips = clips;
    for (const AnimationClip* clip : clips) {
        std::vector<Track> tracks;
        for (const AnimationClip::BoneTrack& track : clip->boneTracks()) {
            tracks.push_back({track.path, !track.position.empty(), !track.rotation.empty()});
        }
        answer.tracks.push_back(std::move(tracks));
        // Throws if the clip was not bound, so the clips must be the ones these bindings were made
        // from.
        const AnimatorBindings::ClipSlots& slots = bindings.m_clips.at(clip);
        answer.bones.push_back(slots.bones);
        answer.mirroredBones.push_back(slots.mirroredBones);
    }
    for (const AnimatorControllerLayer& layer : layers) {
        answer.masks.push_back(layer.mask);
    }
    if (m_answers.size() < kMaxAnswers) {
        m_answers.push_back(std::move(answer));
        return;
    }
    // With four answers held, the fifth overwrites index 0 and the sixth index 1; after index 3
    // the turn returns to 0.
    m_answers[m_nextReplaced] = std::move(answer);
    m_nextReplaced = (m_nextReplaced + 1) % kMaxAnswers;
}

bool AnimatorBindCache::SameBindings(const AnimatorBindings& a, const AnimatorBindings& b) {
    if (a.m_bones.size() != b.m_bones.size() || a.m_properties.size() != b.m_properties.size() ||
        a.m_clips.size() != b.m_clips.size()) {
        return false;
    }
    for (size_t i = 0; i < a.m_bones.size(); ++i) {
        const AnimatorBindings::Bone& x = a.m_bones[i];
        const AnimatorBindings::Bone& y = b.m_bones[i];
        if (x.transform != y.transform || !SameBits(x.restPosition, y.restPosition) ||
            !SameBits(x.restRotation, y.restRotation) || x.layerAllowed != y.layerAllowed ||
            x.animatesPosition != y.animatesPosition || x.animatesRotation != y.animatesRotation) {
            return false;
        }
    }
    for (size_t i = 0; i < a.m_properties.size(); ++i) {
        const AnimatorBindings::Property& x = a.m_properties[i];
        const AnimatorBindings::Property& y = b.m_properties[i];
        if (x.component != y.component || x.name != y.name || !SameBits(x.rest, y.rest)) {
            return false;
        }
    }
    // The map sizes are equal by now, so finding each clip of a in b proves that both hold the
    // same clips.
    for (const auto& [clip, slots] : a.m_clips) {
        const auto other = b.m_clips.find(clip);
        if (other == b.m_clips.end() || slots.bones != other->second.bones ||
            slots.mirroredBones != other->second.mirroredBones || slots.properties != other->second.properties) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::anim
