#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace engine::anim {

// Turns the upper body and the head of a humanoid towards a point.
class LookAtIK {
public:
    struct Bones {
        Transform* spine = nullptr;
        Transform* chest = nullptr;
        Transform* neck = nullptr;
        Transform* head = nullptr;
    };
    struct Weights {
        float weight = 0.0f;
        float body = 0.0f;
        float head = 1.0f;
        // The rig has no eye bones; kept so that callers can pass it on.
        float eyes = 0.0f;
        // 0 turns freely, 1 not at all, 0.5 up to 90 degrees from the body's forward.
        float clamp = 0.5f;
    };

private:
    static constexpr size_t kMaxBones = 8;

    // Everything a solve reads, bit for bit: the same reads give the same turns.
    struct Reads {
        // Of the top bone's parent, which no turn moves.
        Matrix4x4 parentWorld;
        Quaternion parentRotation;
        Vector3 target;
        Vector3 bodyForward;
        Weights weights;
        // The bones from the highest one turned down to the head, and where each link sits among them.
        uint32_t count = 0;
        std::array<int8_t, 4> linkIndex{};
        std::array<Vector3, kMaxBones> localPosition{};
        std::array<Quaternion, kMaxBones> localRotation{};
        std::array<Vector3, kMaxBones> localScale{};
    };

    // What SetLocalRotation is handed for each turned link, which normalises it as a turn does.
    struct Writes {
        std::array<Quaternion, 4> written{};
        std::array<bool, 4> turned{};
    };

public:
    // What the last solve for one figure read and wrote, so that a figure holding still towards a
    // still target makes the same writes without working them out again.
    class Memo {
    public:
        void Forget() { m_valid = false; }

    private:
        friend class LookAtIK;
        bool m_valid = false;
        Reads m_reads;
        Writes m_writes;
    };

    // `bodyForward` is the direction the whole figure faces; the clamp is measured from it.
    static void Solve(const Bones& bones, const Vector3& target, const Weights& weights,
                      const Vector3& bodyForward, Memo* memo = nullptr);
    // The same turns made bone by bone through the transforms' own world poses, each turn reading
    // the head as the one before left it. Solve gives its result bit for bit, and falls back on it
    // for chains it cannot follow.
    static void SolveThroughTransforms(const Bones& bones, const Vector3& target, const Weights& weights,
                                       const Vector3& bodyForward);

private:
    struct Link {
        Transform* bone;
        float fraction;
    };
    using Chain = std::array<Link, 4>;

    // The chain's world poses, kept in step with each turn by the transforms' own products, so that
    // a turn costs no walk of the hierarchy.
    struct ChainPose {
        const Reads& reads;
        std::array<Quaternion, kMaxBones> local;
        std::array<Matrix4x4, kMaxBones> world;
        std::array<Quaternion, kMaxBones> rotation;
    };

    // False when no bone is to turn.
    static bool MakeChain(const Bones& bones, const Weights& weights, Chain& chain, float& maximumAngle);
    // False when a turned bone is not on the head's line of parents, or the line is too long.
    static bool Follow(const Chain& chain, const Transform& head, Reads& reads);
    // World poses of the bones from `from` down, from their local poses.
    static void Refresh(ChainPose& pose, size_t from);
    static void SolveAlongChain(const Chain& chain, const Reads& reads, float maximumAngle, Writes& writes);
    static void Write(const Chain& chain, const Writes& writes);

    // The bone's new world rotation, or false when the head is at the target.
    static bool Turned(const Vector3& headPosition, const Quaternion& headRotation,
                       const Quaternion& boneRotation, const Vector3& target, float fraction,
                       float maximumAngle, const Vector3& bodyForward, Quaternion& turned);
    static void TurnBone(Transform& bone, const Transform& head, const Vector3& target, float fraction,
                         float maximumAngle, const Vector3& bodyForward);
};

}  // namespace engine::anim
