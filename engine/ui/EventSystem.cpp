/*
 * Keeps one record per pointer id and turns reported positions into hover, press, click, drag and
 * scroll events. Each report first goes through ProcessMove(), which updates the position,
 * raycasts and settles hover; the press, drag or scroll step then works from that fresh hit.
 * PointerDown() picks the press and drag targets, ProcessDrag() may take the press away from its
 * target, and PointerUp() finishes and clears both. Handlers can destroy objects, so targets are
 * held as Ref and fetched again after handlers have run.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {
namespace {

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// The immediate-mode GUI follows one pointer: the mouse, or the first finger.
bool IsPrimary(int pointerId) {
    return pointerId == EventSystem::kMousePointerId || pointerId == 0;
}

}  // namespace

EventSystem::EventSystem(UiModule& module) : m_module(module) {}

EventSystem& EventSystem::Instance() {
    return UiModule::Instance().eventSystem();
}

// Back() only sets the pending flag; it moves here so that backPressedThisFrame() gives the same
// answer for the whole frame. The pending flag is cleared before the event is raised, so a Back()
// call made by a listener counts for the following frame.
void EventSystem::BeginFrame() {
    m_backThisFrame = m_backPending;
    m_backPending = false;
    if (m_backThisFrame) {
        backPressed.Invoke();
    }
}

void EventSystem::Back() {
    m_backPending = true;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 position) const {
    // Hits are tested against graphic geometry, so pending layout changes must be applied first.
    m_module.UpdateLayout();
    std::vector<RaycastResult> hits;
    m_module.VisitGraphics([&](const UiModule::GraphicVisit& visit) {
        Graphic& graphic = visit.graphic;
        if (!graphic.raycastTarget || !visit.blocksRaycasts) {
            return;
        }
        // A graphic cannot be hit where its clip rectangle hides it, even if its own shape
        // contains the point.
        if (visit.clipped && !visit.clip.Contains(position)) {
            return;
        }
        if (!graphic.Raycast(position)) {
            return;
        }
        RaycastResult hit;
        hit.gameObject = Ref<GameObject>(graphic.gameObject());
        hit.graphic = Ref<Graphic>(&graphic);
        hit.sortingOrder = visit.canvas.sortingOrder;
        hit.screenPosition = position;
        hits.push_back(hit);
    });
    // Visited in draw order, so the last one drawn is the top-most.
    std::reverse(hits.begin(), hits.end());
    // Numbered after the reversal, so index 0 is the top-most hit.
    for (size_t i = 0; i < hits.size(); ++i) {
        hits[i].index = static_cast<int>(i);
    }
    return hits;
}

// A miss still carries the position; its empty gameObject is what tells callers nothing was hit.
RaycastResult EventSystem::RaycastTop(Vector2 position) const {
    std::vector<RaycastResult> hits = RaycastAll(position);
    if (hits.empty()) {
        RaycastResult none;
        none.screenPosition = position;
        return none;
    }
    return hits.front();
}

// Answers from the hover target of the pointer's last report, without a new raycast. An id that
// was never reported gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetPointer(pointerId);
    return data != nullptr && static_cast<bool>(data->pointerEnter);
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && it->second.pressed;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    const auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second.data;
}

// A new record starts at the reported position, so the first ProcessMove() yields a zero delta
// instead of a jump from the origin. References to map entries stay valid when other pointers are
// added.
EventSystem::Pointer& EventSystem::GetOrCreate(int pointerId, Vector2 position) {
    auto [it, created] = m_pointers.try_emplace(pointerId);
    if (created) {
        it->second.data.pointerId = pointerId;
        it->second.data.position = position;
    }
    return it->second;
}

void EventSystem::UpdateHover(PointerEventData& data, GameObject* target) {
    GameObject* previous = data.pointerEnter.Get();
    // Moving within the same target sends nothing, so handlers get Enter and Exit only on a
    // change.
    if (previous == target) {
        return;
    }
    // Exit from the old element up to (not including) the first parent it shares with the new one,
    // then enter from the new one up to that parent.
    for (GameObject* o = previous; o != nullptr; o = o->parent()) {
        if (target != nullptr && IsAncestorOrSelf(*o, *target)) {
            break;
        }
        ExecuteEvents::Execute(*o, data, PointerEventKind::Exit);
    }
    // Updated between the two loops, so Exit handlers still see the old element in pointerEnter
    // and Enter handlers see the new one.
    data.pointerEnter = target ? Ref<GameObject>(target) : Ref<GameObject>();
    for (GameObject* o = target; o != nullptr; o = o->parent()) {
        if (previous != nullptr && IsAncestorOrSelf(*o, *previous)) {
            break;
        }
        ExecuteEvents::Execute(*o, data, PointerEventKind::Enter);
    }
}

void EventSystem::ProcessMove(Pointer& pointer, Vector2 position) {
    PointerEventData& data = pointer.data;
    // The delta needs the old position, so it is taken before the overwrite: from (10, 10) to (13,
    // 14) it is (3, 4).
    data.delta = position - data.position;
    data.position = position;
    data.used = false;
    data.pointerCurrentRaycast = RaycastTop(position);
    UpdateHover(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    GameObject* dragged = data.pointerDrag.Get();
    if (!pointer.pressed || dragged == nullptr) {
        return;
    }
    if (!data.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a square root. With the default threshold of 10, a move of (6, 8)
        // gives 100, which is not below 100, so the drag begins; (6, 7) gives 85 and waits. The
        // distance is measured from the press, so slow movement adds up over several reports.
        if (data.useDragThreshold &&
            (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) {
            return;
        }
        // BeginDrag is sent before the flag is set, so its handlers still read dragging as false.
        ExecuteEvents::Execute(*dragged, data, PointerEventKind::BeginDrag);
        data.dragging = true;
    }
    // A drag takes the pointer from a pressed element that does not drag itself: it is released
    // without a click.
    if (GameObject* pressed = data.pointerPress.Get();
        pressed != nullptr && pressed != data.pointerDrag.Get()) {
        ExecuteEvents::Execute(*pressed, data, PointerEventKind::Up);
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // A pointer that has not moved since the last drag event (a release where it stood) drags nothing.
    if (GameObject* stillDragged = data.pointerDrag.Get();
        stillDragged != nullptr && !(data.delta == Vector2::zero())) {
        ExecuteEvents::Execute(*stillDragged, data, PointerEventKind::Drag);
    }
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    if (IsPrimary(pointerId)) {
        m_module.gui().PointerDown(position);
    }
    Pointer& pointer = GetOrCreate(pointerId, position);
    PointerEventData& data = pointer.data;
    // Raycasts and updates hover before the press, so Enter reaches a newly touched element ahead
    // of Down. The delta is then zeroed because a press is not a movement.
    ProcessMove(pointer, position);
    data.delta = Vector2::zero();
    data.pressPosition = position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.eligibleForClick = true;
    data.dragging = false;
    // Set back to true on each press, before InitializePotentialDrag is sent, so a handler of that
    // event can turn the threshold off for this one press.
    data.useDragThreshold = true;
    pointer.pressed = true;
    // Targets of an earlier press are dropped before the early return below, so a press on empty
    // space has nothing to release, click or drag.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;

    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    if (hit == nullptr) {
        return;
    }
    data.rawPointerPress = Ref<GameObject>(hit);
    Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy(*hit, data, PointerEventKind::Down);
    if (!pressed && data.rawPointerPress) {
        // Something that only clicks still counts as pressed.
        pressed = ExecuteEvents::GetEventHandler(*data.rawPointerPress, PointerEventKind::Click);
    }
    data.pointerPress = pressed;
    data.clickCount = 1;
    if (GameObject* stillHit = data.rawPointerPress.Get()) {
        // The drag target is searched separately and may be a parent of the pressed object. A
        // button inside a draggable panel takes the press, while the panel takes the drag once the
        // threshold is passed.
        data.pointerDrag = ExecuteEvents::GetEventHandler(*stillHit, PointerEventKind::Drag);
        if (GameObject* dragged = data.pointerDrag.Get()) {
            ExecuteEvents::Execute(*dragged, data, PointerEventKind::InitializePotentialDrag);
        }
    }
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    if (IsPrimary(pointerId)) {
        m_module.gui().PointerMove(position);
    }
    Pointer& pointer = GetOrCreate(pointerId, position);
    ProcessMove(pointer, position);
    ProcessDrag(pointer);
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
    if (IsPrimary(pointerId)) {
        m_module.gui().PointerUp(position);
    }
    Pointer& pointer = GetOrCreate(pointerId, position);
    PointerEventData& data = pointer.data;
    ProcessMove(pointer, position);
    // The release position may itself pass the threshold, so a drag can begin here and still get
    // its BeginDrag, Drag and EndDrag.
    ProcessDrag(pointer);
    if (!pointer.pressed) {
        return;
    }
    // Cleared before the handlers run, so IsPointerDown() is already false inside Up, Click and
    // EndDrag.
    pointer.pressed = false;
    if (GameObject* pressed = data.pointerPress.Get()) {
        ExecuteEvents::Execute(*pressed, data, PointerEventKind::Up);
    }
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    // Comparing handlers rather than hit graphics lets a press on a button's label and a release
    // on its icon count as one click.
    const Ref<GameObject> clickHandler =
        over ? ExecuteEvents::GetEventHandler(*over, PointerEventKind::Click) : nullptr;
    if (GameObject* pressed = data.pointerPress.Get();
        pressed != nullptr && data.eligibleForClick && clickHandler == data.pointerPress) {
        ExecuteEvents::Execute(*pressed, data, PointerEventKind::Click);
    }
    if (GameObject* dragged = data.pointerDrag.Get(); dragged != nullptr && data.dragging) {
        ExecuteEvents::Execute(*dragged, data, PointerEventKind::EndDrag);
    }
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    // A lifted finger is no longer over anything, so its hovered chain gets Exit.
    if (pointerId != kMousePointerId) {
        UpdateHover(data, nullptr);
    }
}

void EventSystem::Scroll(int pointerId, Vector2 position, Vector2 delta) {
    Pointer& pointer = GetOrCreate(pointerId, position);
    ProcessMove(pointer, position);
    if (GameObject* over = pointer.data.pointerCurrentRaycast.gameObject.Get()) {
        // Replaces the movement that ProcessMove() stored, since scroll handlers read the wheel
        // amount from delta.
        pointer.data.delta = delta;
        ExecuteEvents::ExecuteHierarchy(*over, pointer.data, PointerEventKind::Scroll);
    }
}

}  // namespace engine::ui
