/*
 * Runs the UI for the engine: it passes input to the event system, keeps layouts current and
 * collects visible graphics into a draw list. Work on canvases starts from the active root ones in
 * sorting order. The layout controllers found below them are cached and searched for again only
 * when the canvases, their hierarchy or the controllers change; BeginFrame and BuildDrawList both
 * apply them. Pointer events come through a handler installed in the input module, not through
 * BeginFrame. The immediate-mode GUI runs separately, between BeginGui and EndGui.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ImGuiBackend.h"
#include "engine/ui/ImGuiRenderer.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOverlay.h"

namespace engine::ui {
namespace {

// Where the two do not overlap, the maximum is held at the minimum, so the result is empty instead
// of having a negative size. X ranges 0..10 and 20..30 give 20..20.
Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// The object's enabled controllers in the order they run: those that size their own element first.
// One look at each component (most objects under a canvas hold none): the others wait until the
// object's own ones are listed.
void CollectLayoutSteps(const GameObject& object, std::vector<Ref<Behaviour>>& behaviours,
                        std::vector<Ref<ILayoutController>>& controllers) {
    // Counts the enabled controllers left for the second pass, which is skipped at zero and stops
    // as soon as the last one is found.
    size_t others = 0;
    const auto& components = object.components();
    for (const auto& component : components) {
        auto* controller = detail::ComponentAs<ILayoutController>(component.get());
        if (controller == nullptr) {
            continue;
        }
        auto* behaviour = detail::ComponentAs<Behaviour>(component.get());
        if (behaviour != nullptr && !behaviour->enabled()) {
            continue;
        }
        if (!controller->controlsSelf()) {
            ++others;
            continue;
        }
        // Both lists grow together, so equal indexes describe the same controller. The behaviour
        // entry is a null Ref when the controller is not a behaviour.
        behaviours.emplace_back(behaviour);
        controllers.emplace_back(controller);
    }
    for (size_t i = 0; others > 0 && i < components.size(); ++i) {
        auto* controller = detail::ComponentAs<ILayoutController>(components[i].get());
        auto* behaviour = controller != nullptr ? detail::ComponentAs<Behaviour>(components[i].get()) : nullptr;
        if (controller != nullptr && !controller->controlsSelf() && (behaviour == nullptr || behaviour->enabled())) {
            behaviours.emplace_back(behaviour);
            controllers.emplace_back(controller);
            --others;
        }
    }
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list, so m_font must be
// declared before m_sprites, which is built from it.
UiModule::UiModule()
    : m_font(std::make_unique<Font>(Font::kDefaultPath)),
      m_sprites(std::make_unique<BuiltinSprites>(*m_font)),
      m_eventSystem(std::make_unique<EventSystem>(*this)),
      m_gui(std::make_unique<GuiContext>()) {
    const bool windowed = !Engine::Instance().settings().headless;
    // With a window the GUI is drawn through Dear ImGui; headless runs only record it.
    m_gui->SetImGuiEnabled(windowed);
    // Controls that press virtual buttons must do so before the buttons latch, so the events are
    // dispatched from inside the input module's turn.
    input::InputModule::Instance().SetPointerHandler(
        [this](const std::vector<input::PointerEvent>& events) { DispatchPointerEvents(events); });
    if (windowed) {
        m_overlay = std::make_unique<UiOverlay>(*this);
        render::RenderModule::Instance().AddOverlay(*m_overlay);
    }
}

// The input handler captures this module and the renderer was given the overlay, so both are
// withdrawn before the members are destroyed. Either module may be absent by now, hence the tests
// on Find.
UiModule::~UiModule() {
    if (input::InputModule* input = input::InputModule::Find()) {
        input->SetPointerHandler(nullptr);
    }
    if (render::RenderModule* render = render::RenderModule::Find()) {
        if (m_overlay) {
            render->RemoveOverlay(*m_overlay);
        }
        // The GUI's GL objects go with the GUI context, while the renderer's context is current.
        if (render->window() != nullptr) {
            render->window()->MakeCurrent();
        }
    }
}

// The module is added on first use, so its constructor can run inside whatever asks first, such as
// a Text looking for the default font.
UiModule& UiModule::Instance() {
    return Engine::Instance().GetOrAddModule<UiModule>();
}

// Layout goes first, so that scrolling is dispatched against rectangles brought up to date for
// this frame.
void UiModule::BeginFrame() {
    UpdateLayout();
    DispatchScrollAndBack();
    m_eventSystem->BeginFrame();
}

// Events are replayed in the order received, so a press and a release in one batch reach the event
// system as two separate calls.
void UiModule::DispatchPointerEvents(const std::vector<input::PointerEvent>& events) {
    for (const input::PointerEvent& event : events) {
        switch (event.type) {
            case input::PointerEventType::Down:
                m_eventSystem->PointerDown(event.pointerId, event.position);
                break;
            case input::PointerEventType::Move:
                m_eventSystem->PointerMove(event.pointerId, event.position);
                break;
            case input::PointerEventType::Up:
                m_eventSystem->PointerUp(event.pointerId, event.position);
                break;
        }
    }
}

void UiModule::DispatchScrollAndBack() {
    const Vector2 scroll = input::Input::mouseScrollDelta();
    if (!(scroll == Vector2::zero())) {
        const Vector3 mouse = input::Input::mousePosition();
        m_eventSystem->Scroll(EventSystem::kMousePointerId, Vector2(mouse.x, mouse.y), scroll);
    }
    // The input module ran before this module, so the key's edge belongs to this frame.
    if (input::Input::GetKeyDown(input::KeyCode::Escape)) {
        m_eventSystem->Back();
    }
}

void UiModule::BeginGui() {
    m_gui->BeginFrame();
}

// Drawing waits until EndFrame has closed the frame that BeginGui opened.
void UiModule::EndGui() {
    m_gui->EndFrame();
    DrawGui();
}

void UiModule::DrawGui() {
    ImGuiBackend* imgui = m_gui->imgui();
    const render::RenderModule* render = render::RenderModule::Find();
    // Without a backend or a window there is nothing to draw with. After one failure drawing stays
    // off, so the error is logged once and not at each frame.
    if (imgui == nullptr || render == nullptr || !render->hasWindow() || m_guiDrawFailed) {
        return;
    }
    render->window()->MakeCurrent();
    try {
        // Created at the first draw, after MakeCurrent, so its constructor already runs with the
        // window's context current.
        if (imgui->renderer() == nullptr) {
            imgui->SetRenderer(std::make_unique<ImGuiRenderer>(*imgui));
        }
        imgui->renderer()->Render();
    } catch (const std::exception& error) {
        m_guiDrawFailed = true;
        Log::Error(std::string("UI: the immediate-mode GUI cannot be drawn: ") + error.what());
    }
}

void UiModule::RegisterCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    // A canvas listed twice would be laid out and visited twice.
    if (std::find(m_canvases.begin(), m_canvases.end(), ref) == m_canvases.end()) {
        m_canvases.push_back(ref);
    }
}

void UiModule::UnregisterCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    std::erase(m_canvases, ref);
}

// Walks from a root reach the objects below it, so canvases that are not roots are left out. The
// stable sort keeps registration order among equals: A, B and C with orders 1, 0 and 1 come out as
// B, A, C.
std::vector<Canvas*> UiModule::SortedCanvases() const {
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& ref : m_canvases) {
        if (Canvas* canvas = ref.Get();
            canvas != nullptr && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

// Only raises a flag; the search waits for the next UpdateLayout, so many changes in a row cost
// one search. The lookup uses GetModule rather than Instance, so a change in controllers does not
// create the UI module.
void UiModule::LayoutControllersChanged() {
    if (!Engine::Exists()) {
        return;
    }
    if (UiModule* module = Engine::Instance().GetModule<UiModule>()) {
        module->m_layoutStale = true;
    }
}

// Rebuilds the steps of each canvas and records what they were based on: the canvas list and the
// hierarchy version. UpdateLayout compares against both to decide whether the steps can be used
// again.
void UiModule::FindLayoutControllers(const std::vector<Canvas*>& canvases) {
    m_layouts.clear();
    std::vector<Ref<Behaviour>> behaviours;
    std::vector<Ref<ILayoutController>> controllers;
    for (Canvas* canvas : canvases) {
        behaviours.clear();
        controllers.clear();
        canvas->gameObject().VisitHierarchy([&](GameObject& object) {
            if (!object.activeInHierarchy()) {
                return false;
            }
            CollectLayoutSteps(object, behaviours, controllers);
            return true;
        });
        CanvasLayout layout{Ref<Canvas>(canvas), {}};
        layout.steps.reserve(controllers.size());
        for (size_t i = 0; i < controllers.size(); ++i) {
            layout.steps.push_back({behaviours[i], controllers[i]});
        }
        m_layouts.push_back(std::move(layout));
    }
    m_layoutCanvases = canvases;
    m_layoutHierarchyVersion = World::Instance().hierarchyVersion();
    m_layoutStale = false;
}

// Tells whether the cached steps still match the scene. Equal versions settle it at once;
// otherwise each reordered parent is followed up through its ancestors, and one that lies inside a
// cached canvas makes the answer false.
bool UiModule::LayoutHierarchyHolds() {
    const World& world = World::Instance();
    if (m_layoutHierarchyVersion == world.hierarchyVersion()) {
        return true;
    }
    // Moves elsewhere in the scenes leave the canvases' walk as it was: only a parent inside one of them
    // (or one that is gone, which may have been) changes what the walk meets or its order.
    const bool untouched = world.VisitReorderedParentsSince(m_layoutHierarchyVersion, [&](const Ref<GameObject>& parent) {
        // A null id names no object at all, unlike a parent that existed and is gone, so it does
        // not count against the cache.
        if (parent.id().IsNull()) {
            return true;
        }
        const GameObject* object = parent.Get();
        if (object == nullptr) {
            return false;
        }
        // Starts with the parent itself, because it may be the canvas's own object.
        for (; object != nullptr; object = object->parent()) {
            for (const Canvas* canvas : m_layoutCanvases) {
                if (&canvas->gameObject() == object) {
                    return false;
                }
            }
        }
        return true;
    });
    if (untouched) {
        // Moving the recorded version forward keeps the next call from examining the same changes
        // again.
        m_layoutHierarchyVersion = world.hierarchyVersion();
    }
    return untouched;
}

void UiModule::UpdateLayout() {
    const std::vector<Canvas*> canvases = SortedCanvases();
    // The order of these tests matters. LayoutHierarchyHolds dereferences the raw pointers in
    // m_layoutCanvases, and it is reached only when that list equals the one just sorted, whose
    // canvases have just been resolved.
    if (m_layoutStale || canvases != m_layoutCanvases || !LayoutHierarchyHolds()) {
        FindLayoutControllers(canvases);
    }
    for (const CanvasLayout& layout : m_layouts) {
        // Refs are resolved again at each use, because a layout that ran earlier in the loop may
        // have removed a later canvas or controller.
        Canvas* canvas = layout.canvas.Get();
        if (canvas == nullptr) {
            continue;
        }
        // The canvas updates itself before its controllers, which then run in the order the search
        // found them.
        canvas->UpdateLayout();
        for (const LayoutStep& step : layout.steps) {
            // Controllers that are not behaviours have no enabled flag of their own.
            const Behaviour* behaviour = step.behaviour.Get();
            ILayoutController* controller = step.controller.Get();
            // A null id marks a controller that never was a behaviour, and it runs. A behaviour
            // that is gone keeps its id but resolves to null, so its step is skipped. The active
            // state is tested at each run because the cached list may be older than the last
            // change to it.
            if (controller != nullptr && (step.behaviour.id().IsNull() ||
                                          (behaviour != nullptr && behaviour->isActiveAndEnabled()))) {
                controller->ApplyLayout();
            }
        }
    }
}

// Walks each root canvas depth first, a parent before its children and siblings in order. An
// explicit stack carries the inherited alpha, raycast blocking and clip by value, so what one
// branch changes does not reach its siblings.
void UiModule::VisitGraphics(const std::function<void(const GraphicVisit&)>& visit) const {
    struct Frame {
        GameObject* object;
        float alpha;
        bool blocks;
        Rect clip;
        bool clipped;
    };
    for (Canvas* canvas : SortedCanvases()) {
        // A root starts opaque, blocking raycasts and unclipped; the empty clip rectangle has no
        // meaning while `clipped` is false.
        std::vector<Frame> stack{{&canvas->gameObject(), 1.0f, true, Rect(), false}};
        while (!stack.empty()) {
            // Copied, not referenced: pop_back destroys the entry, and pushing the children may
            // move the stack's storage.
            Frame frame = stack.back();
            stack.pop_back();
            GameObject& object = *frame.object;
            if (!object.activeInHierarchy()) {
                continue;
            }
            for (const Ref<CanvasGroup>& group : object.GetComponents<CanvasGroup>()) {
                if (!group->enabled()) {
                    continue;
                }
                // Alpha multiplies down the tree: 0.5 above and 0.5 here give 0.25, while
                // ignoreParentGroups starts again from this group's 0.5. Blocking combines the
                // same way with a logical and, so one group that does not block lets everything
                // below it through until a group ignores its parents.
                frame.alpha = group->ignoreParentGroups ? group->alpha() : frame.alpha * group->alpha();
                frame.blocks =
                    group->ignoreParentGroups ? group->blocksRaycasts : frame.blocks && group->blocksRaycasts;
            }
            // The groups were applied first, so they affect the object's own graphics as well as
            // its children.
            const std::vector<Ref<Graphic>> graphics = object.GetComponents<Graphic>();
            for (const Ref<Graphic>& graphic : graphics) {
                if (graphic->enabled()) {
                    visit({*graphic, *canvas, frame.alpha, frame.blocks, frame.clip, frame.clipped});
                }
            }
            // A mask clips what lies below its object, not its own graphic.
            if (const Ref<RectMask2D> mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) {
                if (const Ref<RectTransform> rect = object.GetComponent<RectTransform>()) {
                    // Nested masks narrow each other: the clip is the part common to this mask and
                    // those above it. A mask without a RectTransform changes nothing.
                    frame.clip =
                        frame.clipped ? Intersect(frame.clip, rect->screenRect()) : rect->screenRect();
                    frame.clipped = true;
                }
            }
            const auto& children = object.children();
            // Pushed in reverse, so the first child is popped first and its whole subtree is
            // finished before the next sibling.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                stack.push_back({it->get(), frame.alpha, frame.blocks, frame.clip, frame.clipped});
            }
        }
    }
}

// Layout is applied again so that changes made since BeginFrame show in the list. The returned
// reference is to a member that the next call clears and refills.
const DrawList& UiModule::BuildDrawList() {
    UpdateLayout();
    m_drawList.Clear();
    VisitGraphics([&](const GraphicVisit& visit) {
        Color color = visit.graphic.color() * visit.graphic.tint();
        color.a *= visit.alpha;
        // Tested after the tint and the group alpha are multiplied in, so a graphic hidden by any
        // of them adds nothing. A colour alpha of 0.8 with a tint alpha of 1 and a group alpha of
        // 0.5 draws at 0.4.
        if (color.a <= 0.0f) {
            return;
        }
        const GraphicDrawContext context{m_drawList,    visit.graphic.transform().localToWorldMatrix(),
                                         color,         visit.clip,
                                         visit.clipped, visit.canvas.scaleFactor()};
        visit.graphic.Populate(context);
    });
    return m_drawList;
}

}  // namespace engine::ui
