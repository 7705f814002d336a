/*
 * Keeps each object's local pose and derives its world matrix, position, rotation and scale when
 * they are read. A write goes through MarkDirty, which stales the transform and its subtree; a
 * read climbs the parents through the Update methods, which refresh the parent first and then
 * clear their own stale bits. Counts of the matrices made tell a child whether the one it kept
 * still fits its parent, so a write that changes nothing costs no new product. The hierarchy
 * methods work on the child lists held by GameObject and the root lists held by World.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);

// Compares as floats do: 0 equals -0, and a NaN differs even from itself. WhatStands compares bits
// instead.
bool SameFloats(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool SameFloats(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

// Copies the local pose alone. Parent, caches, counts and versions start as in a new transform, so
// the copy is wholly stale and makes its own matrix at the first read.
Transform::Transform(const Transform& other)
    : Component(other),
      m_localPosition(other.m_localPosition),
      m_localRotation(other.m_localRotation),
      m_localScale(other.m_localScale) {}

// Stales this transform and everything below it. The walk may stop at a wholly stale transform
// because refreshing any part of a child refreshes a part of its parent first, so no fresh child
// can sit under it.
void Transform::MarkDirty() {
    hasChanged = true;
    m_makeAnew = true;
    ++m_writeVersion;
    if (m_stale == kAll) {
        // A wholly stale transform has only wholly stale descendants.
        return;
    }
    // Only the step from a fresh matrix to a stale one counts: three writes with no matrix read
    // between them move m_writeVersion by 3 but m_poseVersion by at most 1.
    if ((m_stale & kMatrix) == 0) {
        ++m_poseVersion;
    }
    m_stale = kAll;
    // Leaf transforms (most bones and props) need no walk at all.
    const auto& children = gameObject().children();
    if (children.empty()) {
        return;
    }
    // Stales a descendant; whether its own children need the walk too.
    auto stale = [](Transform& transform) {
        transform.hasChanged = true;
        if (transform.m_stale == kAll) {
            return false;
        }
        if ((transform.m_stale & kMatrix) == 0) {
            ++transform.m_poseVersion;
        }
        transform.m_stale = kAll;
        return !transform.gameObject().children().empty();
    };
    // Reused between calls: pose writes happen every step for every animated bone. Only children
    // with children of their own go on it; the leaves are done at once.
    thread_local std::vector<Transform*> stack;
    // The walk ends at the size it started from, so entries already on the shared stack stay
    // untouched.
    const size_t base = stack.size();
    for (const auto& child : children) {
        if (stale(child->transform())) {
            stack.push_back(&child->transform());
        }
    }
    while (stack.size() > base) {
        const Transform* transform = stack.back();
        stack.pop_back();
        for (const auto& child : transform->gameObject().children()) {
            if (stale(child->transform())) {
                stack.push_back(&child->transform());
            }
        }
    }
}

// Refreshes the ancestors first, from the root down, because WhatStands compares against the
// parent's count and the product reads the parent's matrix. When the kept matrix still holds,
// m_matricesMade stays as it is, and the children's matrices can stand too.
void Transform::UpdateWorld() const {
    if ((m_stale & kMatrix) == 0) {
        return;
    }
    const Transform* parent = m_parent;
    if (parent != nullptr) {
        parent->UpdateWorld();
    }
    const Kept kept = WhatStands();
    if (kept != Kept::Matrix) {
        // With only the axes standing, as when just the parent moved, the rotation and scale need
        // not be combined again.
        if (kept == Kept::Nothing) {
            m_localAxes = Matrix4x4::TRSAxes(m_localRotation, m_localScale);
        }
        m_localToWorld = parent ? parent->m_localToWorld.MultiplyTRS(m_localPosition, m_localAxes)
                                : Matrix4x4::TRS(m_localPosition, m_localAxes);
        m_madeFrom = {m_localPosition, m_localRotation, m_localScale};
        m_madeUnder = parent ? parent->m_matricesMade : 0;
        ++m_matricesMade;
    }
    m_makeAnew = false;
    // Rotation has its own cache and stays stale here; the scale bit is left for UpdateScale,
    // which checks the count.
    m_stale &= ~(kMatrix | kPosition);
}

// Needs the parent's matrix up to date, since it compares the parent's count with the one noted in
// m_madeUnder. If the parent went from 5 to 6 while the local pose stood, the answer is Axes; if
// it is still 5, Matrix.
Transform::Kept Transform::WhatStands() const {
    if (m_matricesMade == 0) {
        return Kept::Nothing;
    }
    // A matrix made under another parent (a new parent sets a count no parent reaches), or before
    // the parent's matrix changed, keeps only its axes.
    const bool sameParent = m_madeUnder == (m_parent ? m_parent->m_matricesMade : 0);
    // Without a write of its own since the last check, the local pose needs no comparison.
    if (!m_makeAnew) {
        return sameParent ? Kept::Matrix : Kept::Axes;
    }
    // Bits, not floats: a -0 where a 0 stood, or a NaN, makes another matrix.
    if (std::memcmp(&m_madeFrom.rotation, &m_localRotation, sizeof(Quaternion)) != 0 ||
        std::memcmp(&m_madeFrom.scale, &m_localScale, sizeof(Vector3)) != 0) {
        return Kept::Nothing;
    }
    return sameParent && std::memcmp(&m_madeFrom.position, &m_localPosition, sizeof(Vector3)) == 0 ? Kept::Matrix
                                                                                                  : Kept::Axes;
}

// Needs a parent: position() and WritePoseBack deal with a root before they call this. The matrix
// bit stays set, as the other columns may still be old.
void Transform::UpdatePosition() const {
    if ((m_stale & kPosition) == 0) {
        return;
    }
    const Transform& parent = *m_parent;
    parent.UpdateWorld();
    PlaceLastColumn(parent);
    m_stale &= ~kPosition;
}

void Transform::PlaceLastColumn(const Transform& parent) const {
    // The product's last column alone, the same sums as the whole product's: it goes where the
    // whole product will put it.
    const Vector3 position = parent.m_localToWorld.MultiplyPoint3x4(m_localPosition);
    // No matrix has been made yet, so the count stays 0 and WhatStands still answers Nothing; the
    // first UpdateWorld then makes the axes too.
    if (m_matricesMade == 0) {
        m_localToWorld.m[12] = position.x;
        m_localToWorld.m[13] = position.y;
        m_localToWorld.m[14] = position.z;
        return;
    }
    // The matrix kept is now the one made from this position: a later check must not find it made
    // from the old one, and a matrix whose column moved counts as another, so that the children
    // made under the old one are made again.
    m_madeFrom.position = m_localPosition;
    // m_madeUnder is left alone. If the parent changed, the next UpdateWorld still makes the whole
    // product; if only the local position changed, it finds the matrix complete and makes none.
    const Vector3 old = m_localToWorld.GetPosition();
    if (std::memcmp(&old, &position, sizeof(Vector3)) != 0) {
        m_localToWorld.m[12] = position.x;
        m_localToWorld.m[13] = position.y;
        m_localToWorld.m[14] = position.z;
        ++m_matricesMade;
    }
}

// Multiplies rotations down from the root without touching the matrices, so scale and skew do not
// enter into it.
void Transform::UpdateRotation() const {
    if ((m_stale & kRotation) == 0) {
        return;
    }
    if (const Transform* parent = m_parent) {
        parent->UpdateRotation();
        m_worldRotation = parent->m_worldRotation * m_localRotation;
    } else {
        // rotation() reads a root's local value directly, but children read m_worldRotation, so it
        // has to be filled here as well.
        m_worldRotation = m_localRotation;
    }
    m_stale &= ~kRotation;
}

void Transform::SetPosition(const Vector3& position) {
    const Transform* parent = m_parent;
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

// The world rotation is parent * local, so the local one is the parent's inverse * world, in that
// order.
void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = m_parent;
    SetLocalRotation(parent ? Quaternion::Inverse(parent->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // One change for both: bodies write their poses back this way every step.
    if (const Transform* parent = m_parent) {
        m_localPosition = parent->InverseTransformPoint(position);
        m_localRotation = (Quaternion::Inverse(parent->rotation()) * rotation).normalized();
    } else {
        m_localPosition = position;
        m_localRotation = rotation.normalized();
    }
    MarkDirty();
}

// Both arguments are input and output. What comes back can differ slightly from what was given,
// through normalizing and the trip into the parent's space; a caller that passes the returned
// values in again, with nothing else changed, compares equal and causes no write.
void Transform::WritePoseBack(Vector3& position, Quaternion& rotation) {
    const Transform* parent = m_parent;
    if (parent == nullptr) {
        if (!SameFloats(m_localPosition, position) || !SameFloats(m_localRotation, rotation)) {
            m_localPosition = position;
            m_localRotation = rotation.normalized();
            MarkDirty();
        }
        position = m_localPosition;
        rotation = m_localRotation;
        return;
    }
    // Each part is brought up to date in the order and by the same sums as the reads and the write
    // they stand for.
    UpdatePosition();
    bool same = SameFloats(m_localToWorld.GetPosition(), position);
    // The rotation is refreshed only when the position matches, since one difference already
    // decides for the write.
    if (same) {
        UpdateRotation();
        same = SameFloats(m_worldRotation, rotation);
    }
    if (!same) {
        m_localPosition = parent->InverseTransformPoint(position);
        m_localRotation = (Quaternion::Inverse(parent->rotation()) * rotation).normalized();
        MarkDirty();
        // The parent's matrix is up to date and stays so: the reads need its last column and rotation.
        PlaceLastColumn(*parent);
        parent->UpdateRotation();
        m_worldRotation = parent->m_worldRotation * m_localRotation;
        // Matrix and scale stay stale, because only the last column and the rotation were brought
        // up to date.
        m_stale &= ~(kPosition | kRotation);
    }
    position = m_localToWorld.GetPosition();
    rotation = m_worldRotation;
}

// After UpdateWorld the count is at least 1 while m_scaleOf starts at 0, so the first read always
// computes the scale.
void Transform::UpdateScale() const {
    UpdateWorld();
    if ((m_stale & kScale) != 0) {
        // The scale reads the first three columns, which only a matrix made again changes.
        if (m_scaleOf != m_matricesMade) {
            m_lossyScale = m_localToWorld.lossyScale();
            m_scaleOf = m_matricesMade;
        }
        m_stale &= ~kScale;
    }
}

void Transform::SetLocalPosition(const Vector3& position) {
    m_localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    m_localRotation = rotation.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    m_localScale = scale;
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }

// The matrix is inverted at each call; for many points, take worldToLocalMatrix once and reuse it.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const { return localToWorldMatrix().MultiplyVector(vector); }

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return worldToLocalMatrix().MultiplyVector(vector);
}

// In Self space the step is turned but not scaled: (0, 0, 3) moves an object of scale 2 by 3
// units, not 6.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// The order of the product picks the axes: a turn on the right is about the object's own axes, one
// on the left about the world's.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(m_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(m_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

// Turns the offset from the point, then the object itself. Around (1, 0, 0), half a turn about y
// takes an object at (3, 0, 0) to (-1, 0, 0), as its offset goes from 2 to -2.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (direction.sqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(direction, worldUp));
    }
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

Ref<Transform> Transform::parent() const {
    return m_parent ? Ref<Transform>(m_parent) : Ref<Transform>();
}

void Transform::SetParent(const Ref<Transform>& parent, bool worldPositionStays) {
    GameObject& object = gameObject();
    GameObject* newParent = parent ? &parent->gameObject() : nullptr;
    // IsChildOf is also true for the transform itself, so an object cannot become its own parent
    // either.
    if (newParent != nullptr && parent->IsChildOf(*this)) {
        throw std::invalid_argument("Cannot make '" + object.Path() + "' a child of its own descendant '" +
                                    newParent->Path() + "'.");
    }
    // The world pose must be read before Reparent, while the old parent still determines it.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    // Under a new parent the object joins that parent's scene; with none it becomes a root of the
    // scene it is in.
    Scene& scene = newParent ? newParent->scene() : object.scene();
    World::Instance().Reparent(object, newParent, scene);
    if (worldPositionStays) {
        if (newParent != nullptr) {
            const Vector3 parentScale = newParent->transform().lossyScale();
            // World scale 4 under a parent of scale 2 gives local scale 2. An axis where the
            // parent's scale is 0 takes the world value undivided.
            auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
            m_localScale = Vector3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                   divide(worldScale.z, parentScale.z));
        } else {
            m_localScale = worldScale;
        }
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    // When the local pose is kept, no setter above has run, so this call is what stales the
    // subtree under the new parent.
    MarkDirty();
}

Transform& Transform::root() const {
    const Transform* transform = this;
    while (const Transform* parent = transform->m_parent) {
        transform = parent;
    }
    return const_cast<Transform&>(*transform);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform& Transform::GetChild(int index) const {
    const auto& children = gameObject().children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        throw std::out_of_range("'" + gameObject().Path() + "' has no child " + std::to_string(index) + ".");
    }
    return children[static_cast<size_t>(index)]->transform();
}

// Each part of the path is matched against direct children only, and the first child of that name
// is taken without trying later ones. "Viewport/Content" looks for "Viewport" here, then "Content"
// below it. An empty path gives this transform.
Ref<Transform> Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject().children()) {
            if (child->name() == name) {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr) {
            return Ref<Transform>();
        }
        current = next;
    }
    return Ref<Transform>(const_cast<Transform*>(current));
}

namespace {
// The list that owns the object: its parent's children, or the roots of its scene. The cast lets
// SetSiblingIndex reorder a list that GameObject hands out as const.
std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object) {
    if (GameObject* parent = object.parent()) {
        return const_cast<std::vector<std::unique_ptr<GameObject>>&>(parent->children());
    }
    return World::Instance().RootsOf(object.scene());
}
}  // namespace

int Transform::GetSiblingIndex() const {
    GameObject& object = gameObject();
    const auto& siblings = SiblingsOf(object);
    const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
    return static_cast<int>(it - siblings.begin());
}

// Out-of-range indices are clamped to the ends. The list holds at least this object, so the upper
// bound is never below 0.
void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingsOf(gameObject());
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) {
        return;
    }
    // The index counts places after the removal: in A, B, C, D, moving A to 2 leaves B, C, D and
    // then gives B, C, A, D.
    std::unique_ptr<GameObject> moved = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(moved));
    World::Instance().HierarchyReordered();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingsOf(gameObject()).size()) - 1); }

// Climbs from this transform itself, so it is true for the same transform and for an ancestor at
// any depth.
bool Transform::IsChildOf(const Transform& parent) const {
    for (const Transform* transform = this; transform != nullptr; transform = transform->m_parent) {
        if (transform == &parent) {
            return true;
        }
    }
    return false;
}

void Transform::DetachChildren() {
    // Each detached child leaves the list, so the next one is again at 0; the children keep their
    // world poses.
    while (childCount() > 0) {
        GetChild(0).SetParent(Ref<Transform>(), true);
    }
}

}  // namespace engine
