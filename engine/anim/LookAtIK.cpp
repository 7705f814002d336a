/*
 * Turns spine, chest, neck and head, in that order, so that the head's forward comes round to a
 * target. Solve normally copies the pose of the head's line of parents with Follow, works out the
 * turns on that copy in SolveAlongChain and writes the results at the end. With a memo, an
 * unchanged set of reads skips the working out. Where the line cannot be followed,
 * SolveThroughTransforms makes the turns one by one on the live transforms. Both ways share
 * MakeChain for the shares and Turned for the rotation.
 */
#include "engine/anim/LookAtIK.h"

#include <cstring>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine::anim {

bool LookAtIK::MakeChain(const Bones& bones, const Weights& weights, Chain& chain, float& maximumAngle) {
    const float weight = Mathf::Clamp01(weights.weight);
    if (weight <= 0.0f || bones.head == nullptr) {
        return false;
    }
    maximumAngle = 180.0f * (1.0f - Mathf::Clamp01(weights.clamp));
    const float body = Mathf::Clamp01(weights.body) * weight;
    const float head = Mathf::Clamp01(weights.head) * weight;
    // Each bone takes its share of what is left to turn, from the hips up; the head takes the rest.
    chain = {{{bones.spine, body * 0.5f},
              {bones.chest, body * 0.5f},
              {bones.neck, head * 0.5f},
              {bones.head, head}}};
    bool any = false;
    for (Link& link : chain) {
        // The negated test drops a bone whose fraction is NaN as well.
        if (!(link.fraction > 0.0f)) {
            link.bone = nullptr;
        }
        any |= link.bone != nullptr;
    }
    return any;
}

void LookAtIK::Solve(const Bones& bones, const Vector3& target, const Weights& weights,
                     const Vector3& bodyForward, Memo* memo) {
    // Memos compare the reads byte for byte, which holds only without padding between the members.
    static_assert(sizeof(Reads) == sizeof(Matrix4x4) + sizeof(Quaternion) * (1 + kMaxBones) +
                                       sizeof(Vector3) * (2 + 2 * kMaxBones) + sizeof(Weights) +
                                       sizeof(uint32_t) + 4);
    Chain chain;
    float maximumAngle = 0.0f;
    if (!MakeChain(bones, weights, chain, maximumAngle)) {
        return;
    }
    Reads reads;
    if (!Follow(chain, *bones.head, reads)) {
        if (memo != nullptr) {
            memo->Forget();
        }
        SolveThroughTransforms(bones, target, weights, bodyForward);
        return;
    }
    reads.target = target;
    reads.bodyForward = bodyForward;
    reads.weights = weights;
    // Reads holds no bone pointers, only poses, settings and the links' places in the line. The
    // comparison spans the whole struct, entries past count included. A hit still has to write,
    // since equal reads mean the bones stand in the pose from before the turns.
    if (memo != nullptr && memo->m_valid && std::memcmp(&memo->m_reads, &reads, sizeof(Reads)) == 0) {
        Write(chain, memo->m_writes);
        return;
    }
    Writes writes;
    SolveAlongChain(chain, reads, maximumAngle, writes);
    Write(chain, writes);
    if (memo != nullptr) {
        memo->m_reads = reads;
        memo->m_writes = writes;
        memo->m_valid = true;
    }
}

void LookAtIK::SolveThroughTransforms(const Bones& bones, const Vector3& target, const Weights& weights,
                                      const Vector3& bodyForward) {
    Chain chain;
    float maximumAngle = 0.0f;
    if (!MakeChain(bones, weights, chain, maximumAngle)) {
        return;
    }
    // Each turn reads the head again after the one before it has been written, so the links must
    // run from the hips up.
    for (const Link& link : chain) {
        if (link.bone != nullptr) {
            TurnBone(*link.bone, *bones.head, target, link.fraction, maximumAngle, bodyForward);
        }
    }
}

bool LookAtIK::Follow(const Chain& chain, const Transform& head, Reads& reads) {
    // The head's line of parents up to the highest bone that turns; its parent must exist, as a
    // parentless bone's world pose is read another way.
    size_t wanted = 0;
    for (const Link& link : chain) {
        wanted += link.bone != nullptr ? 1 : 0;
    }
    size_t count = 0;
    size_t found = 0;
    std::array<int, 4> depth{};
    std::array<const Transform*, kMaxBones> line{};
    const Transform* bone = &head;
    // Climbs from the head even when the head itself does not turn, because its position depends
    // on each bone in between. A bone that fills two slots counts for both. Until the climb has
    // succeeded, nothing is written to reads.
    while (found < wanted) {
        if (bone == nullptr || count == kMaxBones) {
            return false;
        }
        line[count] = bone;
        for (size_t k = 0; k < chain.size(); ++k) {
            if (chain[k].bone == bone) {
                depth[k] = static_cast<int>(count);
                ++found;
            }
        }
        ++count;
        const GameObject* parent = bone->gameObject().parent();
        bone = parent != nullptr ? &parent->transform() : nullptr;
    }
    if (bone == nullptr) {
        return false;
    }
    // Top first.
    reads.count = static_cast<uint32_t>(count);
    for (size_t i = 0; i < count / 2; ++i) {
        std::swap(line[i], line[count - 1 - i]);
    }
    // Depth was counted from the head, but the line now starts at the top: of four bones the head
    // goes from depth 0 to index 3. A link that does not turn gets -1.
    for (size_t k = 0; k < chain.size(); ++k) {
        reads.linkIndex[k] =
            static_cast<int8_t>(chain[k].bone != nullptr ? static_cast<int>(count) - 1 - depth[k] : -1);
    }
    // By now bone is the parent of the highest turning bone. No turn moves it, so one reading of
    // its world pose serves the whole solve.
    reads.parentWorld = bone->localToWorldMatrix();
    reads.parentRotation = bone->rotation();
    for (size_t i = 0; i < count; ++i) {
        const Transform& link = *line[i];
        reads.localPosition[i] = link.localPosition();
        reads.localRotation[i] = link.localRotation();
        reads.localScale[i] = link.localScale();
    }
    return true;
}

// Brings the world poses from index `from` down to the head up to date after a local rotation
// changed. Entries above `from` must already be current, as each product builds on the one before.
void LookAtIK::Refresh(ChainPose& pose, size_t from) {
    // The products Transform makes as it brings a world pose up to date. The head's own matrix is
    // never asked for: its position comes from its parent's.
    const Reads& reads = pose.reads;
    for (size_t i = from; i < reads.count; ++i) {
        const Quaternion& parentRotation = i == 0 ? reads.parentRotation : pose.rotation[i - 1];
        pose.rotation[i] = parentRotation * pose.local[i];
        if (i + 1 < reads.count) {
            const Matrix4x4& parentWorld = i == 0 ? reads.parentWorld : pose.world[i - 1];
            pose.world[i] =
                parentWorld.MultiplyTRS(reads.localPosition[i], pose.local[i], reads.localScale[i]);
        }
    }
}

void LookAtIK::SolveAlongChain(const Chain& chain, const Reads& reads, float maximumAngle, Writes& writes) {
    ChainPose pose{reads, {}, {}, {}};
    pose.local = reads.localRotation;
    Refresh(pose, 0);
    const size_t headIndex = reads.count - 1;
    // No turn reads the poses the last one leaves.
    size_t last = 0;
    for (size_t k = 0; k < chain.size(); ++k) {
        last = chain[k].bone != nullptr ? k : last;
    }
    for (size_t k = 0; k < chain.size(); ++k) {
        if (chain[k].bone == nullptr) {
            continue;
        }
        // Worked out anew for each link, since the turns below have already moved the head.
        const Matrix4x4& headParent = headIndex == 0 ? reads.parentWorld : pose.world[headIndex - 1];
        const Vector3 headPosition = headParent.MultiplyPoint3x4(reads.localPosition[headIndex]);
        const auto index = static_cast<size_t>(reads.linkIndex[k]);
        Quaternion rotation;
        if (!Turned(headPosition, pose.rotation[headIndex], pose.rotation[index], reads.target,
                    chain[k].fraction, maximumAngle, reads.bodyForward, rotation)) {
            continue;
        }
        const Quaternion& parentRotation = index == 0 ? reads.parentRotation : pose.rotation[index - 1];
        // Takes the world rotation back into the parent's space. The parent's entry already
        // includes the earlier turns, which will have been written by the time this one is.
        writes.written[k] = Quaternion::Inverse(parentRotation) * rotation;
        writes.turned[k] = true;
        if (k < last) {
            pose.local[index] = writes.written[k].normalized();
            Refresh(pose, index);
        }
    }
}

void LookAtIK::Write(const Chain& chain, const Writes& writes) {
    // One write a turned bone, in the order of the turns: the first stales the subtree below it once.
    for (size_t k = 0; k < chain.size(); ++k) {
        if (writes.turned[k]) {
            chain[k].bone->SetLocalRotation(writes.written[k]);
        }
    }
}

// Works out a bone's new world rotation, and returns false with `turned` untouched when the target
// lies at the head and gives no direction.
bool LookAtIK::Turned(const Vector3& headPosition, const Quaternion& headRotation,
                      const Quaternion& boneRotation, const Vector3& target, float fraction,
                      float maximumAngle, const Vector3& bodyForward, Quaternion& turned) {
    const Vector3 wanted = (target - headPosition).normalized();
    if (wanted.sqrMagnitude() <= 0.0f) {
        return false;
    }
    // Keep the look within the clamp's cone about the body's forward.
    Vector3 allowed = wanted;
    const float fromBody = Vector3::Angle(bodyForward, wanted);
    // With a limit of 90 and a target 120 degrees off, the slerp goes 0.75 of the way and stops at
    // 90. The division cannot meet zero, as fromBody exceeds a limit that is never negative. A
    // zero bodyForward turns the clamp off.
    if (fromBody > maximumAngle && bodyForward.sqrMagnitude() > 0.0f) {
        allowed = Vector3::Slerp(bodyForward.normalized(), wanted, maximumAngle / fromBody).normalized();
    }
    const Quaternion turn = Quaternion::FromToRotation(headRotation * Vector3::forward(), allowed);
    const Quaternion share = Quaternion::Slerp(Quaternion::identity(), turn, Mathf::Clamp01(fraction));
    // Multiplying from the left applies the share in world space, so the head below the bone turns
    // by the same amount and the next link finds that much less to do.
    turned = (share * boneRotation).normalized();
    return true;
}

void LookAtIK::TurnBone(Transform& bone, const Transform& head, const Vector3& target, float fraction,
                        float maximumAngle, const Vector3& bodyForward) {
    Quaternion rotation;
    if (Turned(head.position(), head.rotation(), bone.rotation(), target, fraction, maximumAngle, bodyForward,
               rotation)) {
        bone.SetRotation(rotation);
    }
}

}  // namespace engine::anim
