#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object, local to its parent, with the world pose derived and
// cached. The hierarchy itself lives in GameObject; Transform reads and changes it.
class Transform final : public Component {
    ENGINE_COMPONENT(Transform)

public:
    Transform() = default;
    Transform(const Transform& other);

    // World pose. A read that finds the pose up to date costs a test: physics, animation and the
    // scripts read thousands of poses a step, most of them unchanged since the last read.
    Vector3 position() const {
        // Without a parent the world pose is the local one, and bringing the matrix up to date can
        // wait for someone who needs it.
        if (m_parent == nullptr) {
            return m_localPosition;
        }
        if ((m_stale & kPosition) != 0) {
            UpdatePosition();
        }
        return m_localToWorld.GetPosition();
    }
    void SetPosition(const Vector3& position);
    Quaternion rotation() const {
        if (m_parent == nullptr) {
            return m_localRotation;
        }
        if ((m_stale & kRotation) != 0) {
            UpdateRotation();
        }
        return m_worldRotation;
    }
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
    // The scale the object appears with in the world (exact only without skew).
    Vector3 lossyScale() const {
        if ((m_stale & (kMatrix | kScale)) != 0) {
            UpdateScale();
        }
        return m_lossyScale;
    }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // Physics writes each body's pose back after every step and keeps the pose as it then reads:
    // SetPositionAndRotation unless position() and rotation() already equal the pose given (as
    // floats compare), then both read into `position` and `rotation`, with the parent's pose
    // brought up to date once.
    void WritePoseBack(Vector3& position, Quaternion& rotation);

    // Local pose.
    const Vector3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& scale);

    // Directions in the world.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns the object to look along `direction`, with the world up as up.
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }
    void SetRight(const Vector3& direction) { SetRotation(Quaternion::FromToRotation(Vector3::right(), direction)); }
    void SetUp(const Vector3& direction) { SetRotation(Quaternion::FromToRotation(Vector3::up(), direction)); }

    const Matrix4x4& localToWorldMatrix() const {
        if ((m_stale & kMatrix) != 0) {
            UpdateWorld();
        }
        return m_localToWorld;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    // Rotation and scale.
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Ref<Transform> parent() const;
    // Moves the object under `parent` (null: to the root of its scene) as its last child. With
    // `worldPositionStays` the world pose is kept, otherwise the local pose.
    void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);
    Transform& root() const;
    int childCount() const;
    Transform& GetChild(int index) const;
    // A descendant by name or by path of names ("Viewport/Content"); null when there is none.
    Ref<Transform> Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& parent) const;
    void DetachChildren();

    // Set whenever the pose changes; code that polls it clears it.
    bool hasChanged = false;

    // Advances whenever the world pose may have changed: a write of this transform's pose or scale,
    // or of an ancestor's, or a new parent. Reading it brings the world pose up to date, so any
    // later change moves it again; a caller that kept the value knows the pose is as it was when
    // the value still matches.
    uint64_t poseVersion() const {
        if ((m_stale & kMatrix) != 0) {
            UpdateWorld();
        }
        return m_poseVersion;
    }

    // Advances at every write of this transform's own pose or scale and at a new parent, not at an
    // ancestor's write: for an object without a parent, whenever its world pose may have changed.
    // Unlike poseVersion it brings nothing up to date.
    uint64_t writeVersion() const { return m_writeVersion; }

private:
    friend class GameObject;
    // The parts of the world pose that can be stale apart: most readers want only the position or
    // only the rotation, and the position needs only the parent's matrix, the rotation only the
    // parent's rotation. A fresh matrix holds a fresh position; the scale read from the matrix is
    // kept too, as physics asks for it at every placement of a collider.
    enum Stale : uint8_t { kMatrix = 1, kPosition = 2, kRotation = 4, kScale = 8, kAll = 15 };

    void MarkDirty();
    // How much of the matrix kept still holds for this local pose under the parent's matrix as it
    // stands: all of it, only the local axes it was made from, or nothing.
    enum class Kept : uint8_t { Nothing, Axes, Matrix };
    Kept WhatStands() const;
    // Brings the matrix, and so the position, up to date.
    void UpdateWorld() const;
    void UpdatePosition() const;
    // Puts the position under the parent's up-to-date matrix into the last column of the matrix
    // kept, the part of the whole product that a position read needs.
    void PlaceLastColumn(const Transform& parent) const;
    void UpdateRotation() const;
    // Brings the matrix and the scale read from it up to date.
    void UpdateScale() const;

    // What a change and a version check read sit in one cache line: physics compares and writes
    // thousands of poses a step.
    mutable uint8_t m_stale = kAll;
    // Counts the changes from an up-to-date world matrix to a stale one.
    uint64_t m_poseVersion = 0;
    uint64_t m_writeVersion = 0;
    Vector3 m_localPosition;
    Quaternion m_localRotation = Quaternion::identity();
    Vector3 m_localScale = Vector3::one();

    mutable Matrix4x4 m_localToWorld = Matrix4x4::identity();
    // A stale matrix is made again only when what it is made of changed: any bit of the local pose,
    // or the parent's matrix. Animation, IK and physics write many poses a step as they stood when
    // the matrix was last made, and each write stales the whole subtree below. Every matrix really
    // made, and every change of the last column alone that a position read makes, moves
    // m_matricesMade; a child keeps the count of the parent's its own was made under.
    struct LocalPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    mutable LocalPose m_madeFrom;
    // The axes of m_madeFrom's rotation and scale: most matrices are made again because a parent
    // moved, not because their own rotation or scale changed.
    mutable Matrix4x4::Axes m_localAxes;
    mutable uint64_t m_matricesMade = 0;
    mutable uint64_t m_madeUnder = 0;
    // The count of the matrix m_lossyScale was read from: a stale matrix kept as it was keeps its scale.
    mutable uint64_t m_scaleOf = 0;
    // Set by each own write: the local pose is then compared with the one the matrix was made from.
    mutable bool m_makeAnew = true;
    mutable Quaternion m_worldRotation = Quaternion::identity();
    mutable Vector3 m_lossyScale = Vector3::one();
    // The parent object's transform, kept by GameObject with its parent: every world pose read
    // climbs through it.
    Transform* m_parent = nullptr;
};

}  // namespace engine
