/*
 * Shared helpers for UI tests: a component that logs the pointer and drag events it receives, and
 * functions that build elements and press them. A typical test places a box on a canvas, adds the
 * recorder to the box's object, causes input and then reads the log. Presses can be sent straight
 * to the event system here, without going through the input queue.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace engine::ui::test {

// Records every UI event it receives.
class EventRecorder final : public Behaviour,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
    ENGINE_COMPONENT(EventRecorder)

public:
    // Holds copies of the event's values, so an entry stays as it was at the moment of the event
    // even if the event data passed by reference changes later.
    struct Entry {
        PointerEventKind kind;
        int pointerId;
        Vector2 position;
        Vector2 delta;
    };
    // In order of arrival, so the last entry is the newest event. Nothing here clears it, so
    // counts add up over all the steps of a test.
    std::vector<Entry> entries;

    // Reduces the log to its kinds, so a test can compare a whole sequence of events in one
    // expectation.
    std::vector<PointerEventKind> kinds() const {
        std::vector<PointerEventKind> found;
        for (const Entry& e : entries) {
            found.push_back(e.kind);
        }
        return found;
    }
    int Count(PointerEventKind kind) const {
        int count = 0;
        for (const Entry& e : entries) {
            count += e.kind == kind ? 1 : 0;
        }
        return count;
    }

    // The handlers differ only in the kind they pass on. None of them alters the event, so
    // recording does not influence how it is handled further.
    void OnPointerDown(PointerEventData& e) override { Record(PointerEventKind::Down, e); }
    void OnPointerUp(PointerEventData& e) override { Record(PointerEventKind::Up, e); }
    void OnPointerClick(PointerEventData& e) override { Record(PointerEventKind::Click, e); }
    void OnPointerEnter(PointerEventData& e) override { Record(PointerEventKind::Enter, e); }
    void OnPointerExit(PointerEventData& e) override { Record(PointerEventKind::Exit, e); }
    void OnBeginDrag(PointerEventData& e) override { Record(PointerEventKind::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Record(PointerEventKind::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Record(PointerEventKind::EndDrag, e); }

private:
    void Record(PointerEventKind kind, const PointerEventData& e) {
        entries.push_back({kind, e.pointerId, e.position, e.delta});
    }
};

// A full-screen element of the given size and screen position (its centre), with a white image.
inline Ref<RectTransform> Box(const Ref<Transform>& parent, const std::string& name, Vector2 center,
                              Vector2 size) {
    Ref<Image> image = DefaultControls::CreateImage(parent, name);
    RectTransform& rect = image->rectTransform();
    // The size delta is the element's size only while its anchors lie together in one point; with
    // spread anchors it would be added to the stretched area.
    rect.SetSizeDelta(size);
    // Sets the world position and not an offset from the parent, so the centre can be given in
    // screen coordinates wherever the parent lies.
    rect.transform().SetPosition(Vector3(center.x, center.y, 0.0f));
    return MakeRef(rect);
}

// Press and release happen at the same point within one call and without a step between, so no
// movement comes in between that could turn the click into a drag.
inline void Click(Vector2 position, int pointerId = 0) {
    EventSystem::Instance().PointerDown(pointerId, position);
    EventSystem::Instance().PointerUp(pointerId, position);
}

inline Ref<Transform> TransformOf(const Ref<Canvas>& canvas) {
    return MakeRef(canvas->transform());
}

}  // namespace engine::ui::test
