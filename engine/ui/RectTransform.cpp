/*
 * Derives an element's rectangle from its parent's size, its anchors, size delta and pivot, and
 * converts between that layout and the Transform below it. The stored position is the Transform's
 * local position; the anchored position is computed from it on each read. A layout change would
 * therefore shift the anchored positions of the element and its descendants, so the setters go
 * through ChangeLayout, which saves them all first and writes them back afterwards.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine::ui {
namespace {

// Holds a plain pointer, so the hierarchy must stay as it is between saving and restoring.
struct SavedPosition {
    RectTransform* rect;
    Vector2 anchoredPosition;
};

// Walks the whole subtree, as a new size can reach stretched descendants at any depth. Objects
// without a RectTransform are not saved, but their children are still visited.
std::vector<SavedPosition> SaveSubtree(RectTransform& root) {
    std::vector<SavedPosition> saved;
    std::vector<GameObject*> stack{&root.gameObject()};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (Ref<RectTransform> rect = object->GetComponent<RectTransform>()) {
            saved.push_back({rect.Get(), rect->anchoredPosition()});
        }
        for (const auto& child : object->children()) {
            stack.push_back(child.get());
        }
    }
    return saved;
}

}  // namespace

Ref<RectTransform> RectTransform::Create(std::string name, const Ref<Transform>& parent) {
    Ref<GameObject> object =
        parent ? GameObject::Create(std::move(name), parent) : GameObject::Create(std::move(name));
    Ref<RectTransform> rect = object->AddComponent<RectTransform>();
    // A new element starts at its anchor reference point.
    rect->SetAnchoredPosition(Vector2::zero());
    return rect;
}

Ref<RectTransform> RectTransform::Create(std::string name, const Ref<RectTransform>& parent) {
    return Create(std::move(name), parent ? MakeRef(parent->transform()) : Ref<Transform>());
}

RectTransform* RectTransform::parentRectTransform() const {
    // Without a World there are no version counters to check a memo against, so the parent is
    // looked up directly.
    if (!World::Exists()) {
        GameObject* parent = gameObject().parent();
        return parent ? parent->GetComponent<RectTransform>().Get() : nullptr;
    }
    const World& world = World::Instance();
    ParentMemo& memo = m_parentMemo;
    // Moving an object can change its parent, and adding or removing components can change whether
    // that parent has a RectTransform, so both versions must match. The separate `known` flag lets
    // an absent parent be remembered too.
    if (!memo.known || memo.hierarchyVersion != world.hierarchyVersion() ||
        memo.componentsVersion != world.componentsVersion()) {
        GameObject* parent = gameObject().parent();
        memo.parent = parent ? parent->GetComponent<RectTransform>() : Ref<RectTransform>();
        memo.hierarchyVersion = world.hierarchyVersion();
        memo.componentsVersion = world.componentsVersion();
        memo.known = true;
    }
    return memo.parent.Get();
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* parent = parentRectTransform()) {
        return parent->rect();
    }
    // An element with no RectTransform on its direct parent is laid out against the screen, with
    // the origin at the bottom left.
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The result is relative to the pivot. A parent 400 wide, anchors 0 to 1 and a size delta of -20
// give a width of 380, which a pivot of 0.5 places from -190 to 190. Each call works its way up
// through the ancestors.
Rect RectTransform::rect() const {
    const Vector2 parentSize = parentRect().size();
    const Vector2 size = Vector2::Scale(parentSize, m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The point in the parent's space that an anchored position of zero stands for: the pivot's place
// within the anchor span. Anchors 0.25 to 0.75 with a pivot of 0.5 give the fraction 0.5, the
// parent's middle.
Vector2 RectTransform::AnchorReference() const {
    const Rect parent = parentRect();
    const Vector2 fraction = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
    return parent.min() + Vector2::Scale(parent.size(), fraction);
}

Vector2 RectTransform::anchoredPosition() const {
    return static_cast<Vector2>(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    const Vector2 local = value + AnchorReference();
    const Vector3 current = transform().localPosition();
    // Depth is kept, and an unchanged position is not written again.
    if (current.x != local.x || current.y != local.y) {
        transform().SetLocalPosition(Vector3(local.x, local.y, current.z));
    }
}

void RectTransform::ChangeLayout(const std::function<void()>& change) {
    // Must come before the change, because afterwards the anchored positions would be measured
    // from moved reference points. If a parent with a centred pivot grows from 200 to 300 wide,
    // the reference of a child anchored to its right edge moves from 100 to 150; an anchored
    // position of -10 then takes the child from 90 to 140.
    const std::vector<SavedPosition> saved = SaveSubtree(*this);
    change();
    // Sizes are derived on demand, so every rectangle is final here and order does not matter.
    for (const SavedPosition& entry : saved) {
        entry.rect->SetAnchoredPosition(entry.anchoredPosition);
    }
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (!(value == m_anchorMin)) {
        ChangeLayout([&] { m_anchorMin = value; });
    }
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (!(value == m_anchorMax)) {
        ChangeLayout([&] { m_anchorMax = value; });
    }
}

void RectTransform::SetPivot(Vector2 value) {
    if (!(value == m_pivot)) {
        ChangeLayout([&] { m_pivot = value; });
    }
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (value.x != m_sizeDelta.x || value.y != m_sizeDelta.y) {
        ChangeLayout([&] { m_sizeDelta = value; });
    }
}

// The lower-left corner measured from the lower-left anchor, before any rotation or scale.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2::one() - m_pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. With size delta 100,
// position 0 and pivot 0.5, raising the offset from -50 to -30 gives size delta 80 and position
// 10, so the other side stays at 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    const Vector2 position = anchoredPosition();
    SetSizeDelta(m_sizeDelta - offset);
    SetAnchoredPosition(position + Vector2::Scale(offset, Vector2::one() - m_pivot));
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    const Vector2 position = anchoredPosition();
    SetSizeDelta(m_sizeDelta + offset);
    SetAnchoredPosition(position + Vector2::Scale(offset, m_pivot));
}

// Solves the size formula of rect() for the delta: a size of 250 in a parent of 400 with anchors 0
// to 0.5 needs 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    Vector2 delta = m_sizeDelta;
    delta[i] = size - parentRect().size()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(delta);
}

Vector3 RectTransform::localPosition() const {
    return transform().localPosition();
}
void RectTransform::SetLocalPosition(const Vector3& position) {
    transform().SetLocalPosition(position);
}
Vector3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::SetLocalScale(const Vector3& scale) {
    transform().SetLocalScale(scale);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint(Vector3(r.xMin(), r.yMin(), 0.0f)),
            t.TransformPoint(Vector3(r.xMin(), r.yMax(), 0.0f)),
            t.TransformPoint(Vector3(r.xMax(), r.yMax(), 0.0f)),
            t.TransformPoint(Vector3(r.xMax(), r.yMin(), 0.0f))};
}

Vector2 RectTransform::screenPosition() const {
    return static_cast<Vector2>(transform().position());
}

// The upright box around the four corners, so a rotated element gets a box larger than itself: a
// 100 by 100 square turned by 45 degrees gives about 141 by 141.
Rect RectTransform::screenRect() const {
    const std::array<Vector3, 4> corners = GetWorldCorners();
    Vector2 low(corners[0].x, corners[0].y);
    Vector2 high = low;
    for (const Vector3& c : corners) {
        low = Vector2::Min(low, Vector2(c.x, c.y));
        high = Vector2::Max(high, Vector2(c.x, c.y));
    }
    return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

// A screen point has no depth, so it takes the element's own.
Vector2 RectTransform::ScreenToLocal(Vector2 point) const {
    return static_cast<Vector2>(
        transform().InverseTransformPoint(Vector3(point.x, point.y, transform().position().z)));
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    const Rect r = rect();
    const Vector2 local = ScreenToLocal(point);
    // Edges count as inside on both sides, so a point on a shared edge hits the top-most element.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::Stretch() {
    // One combined change saves and restores the subtree once instead of once per field.
    ChangeLayout([&] {
        m_anchorMin = Vector2::zero();
        m_anchorMax = Vector2::one();
        m_sizeDelta = Vector2::zero();
    });
    SetAnchoredPosition(Vector2::zero());
}

void RectTransform::CopyLayoutFrom(const RectTransform& other) {
    ChangeLayout([&] {
        m_anchorMin = other.m_anchorMin;
        m_anchorMax = other.m_anchorMax;
        m_sizeDelta = other.m_sizeDelta;
        m_pivot = other.m_pivot;
    });
    // The anchored position is copied, not the local one, so under a parent of another size the
    // element keeps its distance from its own anchors.
    SetAnchoredPosition(other.anchoredPosition());
}

void RectTransform::SetAnimatedFloat(std::string_view property, float value) {
    // Expects a name, a dot and a one-letter axis, such as "sizeDelta.x". Other names and axes are
    // ignored without an error.
    if (property.size() < 3 || property[property.size() - 2] != '.') {
        return;
    }
    const char axis = property.back();
    const std::string_view name = property.substr(0, property.size() - 2);
    if (name == "localScale") {
        if (axis >= 'x' && axis <= 'z') {
            Vector3 scale = transform().localScale();
            scale[axis - 'x'] = value;
            transform().SetLocalScale(scale);
        }
        return;
    }
    if (axis != 'x' && axis != 'y') {
        return;
    }
    const int i = axis == 'x' ? 0 : 1;
    // Each branch changes one component and goes through the setter, so the children's anchored
    // positions survive an animated size or pivot.
    if (name == "anchoredPosition") {
        Vector2 position = anchoredPosition();
        position[i] = value;
        SetAnchoredPosition(position);
    } else if (name == "sizeDelta") {
        Vector2 size = m_sizeDelta;
        size[i] = value;
        SetSizeDelta(size);
    } else if (name == "pivot") {
        Vector2 pivot = m_pivot;
        pivot[i] = value;
        SetPivot(pivot);
    }
}

// Reads the same properties that SetAnimatedFloat writes. On false, `value` is left untouched.
bool RectTransform::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property.size() < 3 || property[property.size() - 2] != '.') {
        return false;
    }
    const char axis = property.back();
    const std::string_view name = property.substr(0, property.size() - 2);
    if (name == "localScale" && axis >= 'x' && axis <= 'z') {
        value = transform().localScale()[axis - 'x'];
        return true;
    }
    if (axis != 'x' && axis != 'y') {
        return false;
    }
    const int i = axis == 'x' ? 0 : 1;
    if (name == "anchoredPosition") {
        value = anchoredPosition()[i];
    } else if (name == "sizeDelta") {
        value = m_sizeDelta[i];
    } else if (name == "pivot") {
        value = m_pivot[i];
    } else {
        return false;
    }
    return true;
}

}  // namespace engine::ui
