/*
 * Turns immediate-mode GUI calls into GuiCall records and submits them to the GuiContext, whose
 * pass state they share. A control takes an id, compares it with the active or focused id while
 * reading the pointer's press and release, updates the caller's value, and then submits a call
 * showing the result. A drag or focus lasts across passes only if the control gets the same id
 * again. Groups and layout areas are stacks, so each begin call needs its matching end.
 */
#include "engine/ui/Gui.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Mathf.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {
namespace {

constexpr float kDropDownItemHeight = 20.0f;
constexpr float kWindowTitleHeight = 20.0f;
constexpr float kWindowPadding = 4.0f;

GuiContext& Context() {
    GuiContext& context = UiModule::Instance().gui();
    if (!context.EnsurePass()) {
        throw std::logic_error("Gui calls are only valid inside OnGui.");
    }
    return context;
}

// Removes the last UTF-8 character.
void EraseLast(std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so bytes are dropped until the lead byte
    // has gone too: for "é" (C3 A9), A9 keeps the loop going and C3 ends it.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) {
            return;
        }
    }
}

// Characters apply in the order typed, so "ab" followed by a backspace leaves "a". Line breaks are
// dropped.
void ApplyTyped(std::string& text, std::string_view typed) {
    for (const char c : typed) {
        if (c == '\b') {
            EraseLast(text);
        } else if (c != '\n' && c != '\r') {
            text.push_back(c);
        }
    }
}

std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

// Only the facade reads and changes the context's pass state.
class GuiAccess {
public:
    // Reads the context without the pass check, so callers go through Context() first. The
    // rectangle stays relative to the group here. Colours multiply: a style alpha of 1 with
    // content alpha 0.5 and overall alpha 0.5 gives 0.25.
    static GuiCall Make(GuiCallKind kind, const Rect& rect, std::string_view text, const GuiStyle& style) {
        const GuiContext& context = UiModule::Instance().gui();
        GuiCall call;
        call.kind = kind;
        call.rect = rect;
        call.text = std::string(text);
        call.fontSize = style.fontSize > 0 ? style.fontSize : context.m_skin->fontSize;
        call.color = style.textColor * context.m_contentColor * context.m_color;
        call.background = style.background * context.m_backgroundColor * context.m_color;
        call.alignment = style.alignment;
        call.texture = style.backgroundTexture;
        return call;
    }

    // A control that is clicked by a press and a release inside it (in this pass or across passes).
    // A toggle's value flips on a click, and its call shows the value.
    static bool Clickable(const Rect& position, std::string_view text, const GuiStyle& style,
                          GuiCallKind kind, bool* toggle = nullptr) {
        GuiContext& context = Context();
        // The id is taken even while disabled, so switching a control off doesn't shift the ids of
        // those after it.
        const int id = context.NextControlId();
        bool clicked = false;
        if (context.m_enabled) {
            // The press is handled before the release, so a click that starts and ends within one
            // pass still counts.
            if (context.m_downEdge && context.InsideVisible(position, context.m_pressPosition)) {
                context.m_activeControl = id;
            }
            // A release outside cancels the click, and the active id is cleared either way.
            if (context.m_upEdge && context.m_activeControl == id) {
                clicked = context.InsideVisible(position, context.m_releasePosition);
                context.m_activeControl = 0;
            }
        }
        GuiCall call = Make(kind, position, text, style);
        call.on = context.m_activeControl == id;
        // The flip comes before the submit, so the toggle shows its new state in the pass of the
        // click.
        if (toggle != nullptr) {
            *toggle = clicked ? !*toggle : *toggle;
            call.on = *toggle;
        }
        context.Submit(call);
        return clicked;
    }
};

void Gui::Label(const Rect& position, std::string_view text) {
    Label(position, text, Context().m_skin->label);
}

void Gui::Label(const Rect& position, std::string_view text, const GuiStyle& style) {
    GuiContext& context = Context();
    context.Submit(GuiAccess::Make(GuiCallKind::Label, position, text, style));
}

void Gui::Label(const Rect& position, std::string_view text, int fontSize, const Color& color) {
    GuiStyle style = Context().m_skin->label;
    style.fontSize = fontSize;
    style.textColor = color;
    Label(position, text, style);
}

void Gui::Box(const Rect& position, std::string_view text) {
    Box(position, text, Context().m_skin->box);
}

void Gui::Box(const Rect& position, std::string_view text, const GuiStyle& style) {
    Context().Submit(GuiAccess::Make(GuiCallKind::Box, position, text, style));
}

void Gui::DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture, ScaleMode scaleMode) {
    GuiContext& context = Context();
    if (!texture) {
        return;
    }
    GuiCall call = GuiAccess::Make(GuiCallKind::Texture, position, {}, context.m_skin->label);
    call.texture = texture;
    call.color = context.m_color;
    const float textureAspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    const float rectAspect = position.height > 0.0f ? position.width / position.height : textureAspect;
    // Fitting shrinks the rectangle: a 200 by 100 texture in a 100 by 100 square has aspect 2
    // against 1, so the height becomes 50 and y moves down 25. Cropping keeps the square and
    // narrows the UVs instead, to a width of 0.5 starting at 0.25.
    if (scaleMode == ScaleMode::ScaleToFit) {
        if (textureAspect > rectAspect) {
            call.rect.height = position.width / textureAspect;
            call.rect.y += (position.height - call.rect.height) * 0.5f;
        } else {
            call.rect.width = position.height * textureAspect;
            call.rect.x += (position.width - call.rect.width) * 0.5f;
        }
    } else if (scaleMode == ScaleMode::ScaleAndCrop) {
        if (textureAspect > rectAspect) {
            call.uv.width = rectAspect / textureAspect;
            call.uv.x = (1.0f - call.uv.width) * 0.5f;
        } else {
            call.uv.height = textureAspect / rectAspect;
            call.uv.y = (1.0f - call.uv.height) * 0.5f;
        }
    }
    context.Submit(call);
}

bool Gui::Button(const Rect& position, std::string_view text) {
    return Button(position, text, Context().m_skin->button);
}

bool Gui::Button(const Rect& position, std::string_view text, const GuiStyle& style) {
    return GuiAccess::Clickable(position, text, style, GuiCallKind::Button);
}

bool Gui::Toggle(const Rect& position, bool& value, std::string_view text) {
    return GuiAccess::Clickable(position, text, Context().m_skin->toggle, GuiCallKind::Toggle, &value);
}

bool Gui::HorizontalSlider(const Rect& position, float& value, float minValue, float maxValue) {
    GuiContext& context = Context();
    const int id = context.NextControlId();
    const float before = value;
    if (context.m_enabled) {
        if (context.m_downEdge && context.InsideVisible(position, context.m_pressPosition)) {
            context.m_activeControl = id;
        }
        // Once pressed, the drag carries on outside the rectangle, with the fraction clamped. On
        // release the release position counts, as the pointer may have moved since. With x 10,
        // width 200 and a range of 0 to 50, a local x of 60 gives 0.25 and the value 12.5.
        if (context.m_activeControl == id && position.width > 0.0f) {
            const Vector2 local =
                context.ToLocal(context.m_upEdge ? context.m_releasePosition : context.m_pointer);
            const float t = Mathf::Clamp01((local.x - position.x) / position.width);
            value = minValue + (maxValue - minValue) * t;
        }
        if (context.m_upEdge && context.m_activeControl == id) {
            context.m_activeControl = 0;
        }
    }
    // Runs even when the slider is disabled, so a value that came in out of range is corrected and
    // reported as a change. A reversed range swaps the limits.
    value = minValue <= maxValue ? Mathf::Clamp(value, minValue, maxValue)
                                 : Mathf::Clamp(value, maxValue, minValue);
    GuiCall call = GuiAccess::Make(GuiCallKind::Slider, position, {}, context.m_skin->horizontalSlider);
    call.value = value;
    // Also works for a reversed range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. Equal
    // limits give 0 and skip the division.
    call.fraction = maxValue != minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
    context.Submit(call);
    return value != before;
}

bool Gui::TextField(const Rect& position, std::string& text) {
    GuiContext& context = Context();
    const int id = context.NextControlId();
    // A press elsewhere clears the focus only if this field holds it, so a field that took the
    // focus earlier in the pass keeps it.
    if (context.m_enabled && context.m_downEdge) {
        if (context.InsideVisible(position, context.m_pressPosition)) {
            context.m_focusedControl = id;
        } else if (context.m_focusedControl == id) {
            context.m_focusedControl = 0;
        }
    }
    const std::string before = text;
    if (context.m_focusedControl == id && !context.m_typed.empty()) {
        ApplyTyped(text, context.m_typed);
    }
    GuiCall call = GuiAccess::Make(GuiCallKind::TextField, position, text, context.m_skin->textField);
    call.on = context.m_focusedControl == id;
    context.Submit(call);
    return text != before;
}

bool Gui::FloatField(const Rect& position, float& value) {
    GuiContext& context = Context();
    const int id = context.NextControlId();
    if (context.m_enabled && context.m_downEdge) {
        if (context.InsideVisible(position, context.m_pressPosition)) {
            // The context has one edit buffer for number fields, so it is filled when focus
            // arrives; a second press in the same field keeps what was typed.
            if (context.m_focusedControl != id) {
                context.m_editBuffer = FormatNumber(value);
            }
            context.m_focusedControl = id;
        } else if (context.m_focusedControl == id) {
            context.m_focusedControl = 0;
        }
    }
    const float before = value;
    const bool focused = context.m_focusedControl == id;
    if (focused && !context.m_typed.empty()) {
        ApplyTyped(context.m_editBuffer, context.m_typed);
        float parsed = 0.0f;
        const char* begin = context.m_editBuffer.data();
        const char* end = begin + context.m_editBuffer.size();
        const auto [ptr, error] = std::from_chars(begin, end, parsed);
        // Half-typed numbers ("-", "1e") keep the old value until they parse whole.
        if (error == std::errc() && ptr == end) {
            value = parsed;
        }
    }
    // While focused, the raw buffer is shown, so a half-typed "1." isn't redrawn as "1".
    GuiCall call =
        GuiAccess::Make(GuiCallKind::NumberField, position,
                        focused ? context.m_editBuffer : FormatNumber(value), context.m_skin->textField);
    call.value = value;
    call.on = focused;
    context.Submit(call);
    return value != before;
}

bool Gui::IntField(const Rect& position, int& value) {
    float asFloat = static_cast<float>(value);
    // Returning here leaves the int untouched; casting it back would round large values, such as
    // 16777217 to 16777216.
    if (!FloatField(position, asFloat)) {
        return false;
    }
    const int before = value;
    value = static_cast<int>(asFloat);
    return value != before;
}

bool Gui::DropDown(const Rect& position, int& selected, const std::vector<std::string>& options, bool& open) {
    GuiContext& context = Context();
    const std::string shown = selected >= 0 && selected < static_cast<int>(options.size())
                                  ? options[static_cast<size_t>(selected)]
                                  : "";
    const GuiStyle& style = context.m_skin->button;
    // A click on the button ends the call here, so a newly opened list first appears in the next
    // call.
    if (GuiAccess::Clickable(position, shown, style, GuiCallKind::DropDown)) {
        open = !open;
        return false;
    }
    if (!open) {
        return false;
    }
    bool changed = false;
    for (size_t i = 0; i < options.size(); ++i) {
        const Rect item(position.x, position.yMax() + kDropDownItemHeight * static_cast<float>(i),
                        position.width, kDropDownItemHeight);
        // The loop runs on after a choice, so the remaining items are still drawn in this pass.
        // Choosing the current option closes the list but returns false.
        if (GuiAccess::Clickable(item, options[i], style, GuiCallKind::DropDownItem)) {
            changed = selected != static_cast<int>(i);
            selected = static_cast<int>(i);
            open = false;
        }
    }
    return changed;
}

void Gui::BeginGroup(const Rect& position) {
    GuiContext& context = Context();
    // Submitted before the push, so the group's own call is placed relative to its parent.
    context.Submit(GuiAccess::Make(GuiCallKind::BeginGroup, position, {}, context.m_skin->label));
    const GuiContext::Group& parent = context.m_groups.back();
    const Vector2 offset = parent.offset + position.position();
    const Rect area(offset, position.size());
    // The clip is the overlap with the parent's clip. The outer Max keeps it from turning inside
    // out: an area from x 100 to 150 in a clip from 0 to 80 gets both edges at 100, so its width
    // is 0.
    const float xMin = Mathf::Max(area.xMin(), parent.clip.xMin());
    const float yMin = Mathf::Max(area.yMin(), parent.clip.yMin());
    const Rect clip =
        Rect::MinMaxRect(xMin, yMin, Mathf::Max(xMin, Mathf::Min(area.xMax(), parent.clip.xMax())),
                         Mathf::Max(yMin, Mathf::Min(area.yMax(), parent.clip.yMax())));
    context.m_groups.push_back({offset, clip});
}

void Gui::EndGroup() {
    GuiContext& context = Context();
    if (context.m_groups.size() <= 1) {
        throw std::logic_error("Gui::EndGroup without a matching BeginGroup.");
    }
    context.m_groups.pop_back();
    context.Submit(GuiAccess::Make(GuiCallKind::EndGroup, Rect(), {}, context.m_skin->label));
}

Rect Gui::Window(int id, const Rect& position, const std::function<void(int)>& contents,
                 std::string_view title) {
    GuiContext& context = Context();
    GuiCall call = GuiAccess::Make(GuiCallKind::Window, position, title, context.m_skin->window);
    call.id = id;
    context.Submit(call);
    BeginGroup(position);
    // Laid-out contents start below the title bar.
    const size_t areas = context.m_layoutAreas.size();
    // A 200 by 100 window gets an area at (4, 20) of 192 by 76. Controls placed by explicit
    // rectangles still count from the window's top left corner.
    context.m_layoutAreas.push_back(
        {Rect(kWindowPadding, kWindowTitleHeight, position.width - 2.0f * kWindowPadding,
              position.height - kWindowTitleHeight - kWindowPadding)});
    // Runs on return and on an exception alike, so a throwing callback doesn't leave the window's
    // group or area behind for later controls. The resize also drops areas that contents left
    // open.
    auto close = [&] {
        context.m_layoutAreas.resize(areas);
        EndGroup();
    };
    try {
        contents(id);
    } catch (...) {
        close();
        throw;
    }
    close();
    return position;
}

Vector2 Gui::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect) {
    GuiContext& context = Context();
    const int id = context.NextControlId();
    // A control pressed inside the view comes later in the pass and takes over the active id, so
    // dragging it doesn't keep scrolling the view.
    if (context.m_enabled && context.m_downEdge && context.InsideVisible(position, context.m_pressPosition)) {
        context.m_activeControl = id;
    }
    if (context.m_activeControl == id) {
        // Dragging moves the content with the pointer.
        scrollPosition -= context.m_pointer - context.m_previousPointer;
        if (context.m_upEdge) {
            context.m_activeControl = 0;
        }
    }
    // Content 300 high in a view 100 high scrolls from 0 to 200; content smaller than the view
    // stays at 0.
    scrollPosition.x =
        Mathf::Clamp(scrollPosition.x, 0.0f, Mathf::Max(0.0f, viewRect.width - position.width));
    scrollPosition.y =
        Mathf::Clamp(scrollPosition.y, 0.0f, Mathf::Max(0.0f, viewRect.height - position.height));
    GuiCall call = GuiAccess::Make(GuiCallKind::BeginScrollView, position, {}, context.m_skin->scrollView);
    call.value = scrollPosition.y;
    context.Submit(call);
    BeginGroup(position);
    // Only the offset moves; the clip set by BeginGroup stays put, so the content slides behind a
    // fixed opening.
    context.m_groups.back().offset -= scrollPosition;
    return scrollPosition;
}

void Gui::EndScrollView() {
    EndGroup();
    GuiContext& context = Context();
    context.Submit(GuiAccess::Make(GuiCallKind::EndScrollView, Rect(), {}, context.m_skin->scrollView));
}

void Gui::RotateAroundPivot(float angle, Vector2 pivot) {
    GuiContext& context = Context();
    // The matrix works on coordinates that already include the group's offset, so the pivot needs
    // it too.
    const Vector2 unclipped = pivot + context.m_groups.back().offset;
    // The turn goes on the left, so it is applied after the matrix already set.
    context.m_matrix = GuiMatrix::Rotation(angle, unclipped) * context.m_matrix;
}

const GuiMatrix& Gui::matrix() {
    return Context().m_matrix;
}
void Gui::SetMatrix(const GuiMatrix& matrix) {
    Context().m_matrix = matrix;
}
// Returns a reference to the live pass state, so a caller that wants to restore the old colour
// must copy it before SetColor.
const Color& Gui::color() {
    return Context().m_color;
}
void Gui::SetColor(const Color& color) {
    Context().m_color = color;
}
const Color& Gui::contentColor() {
    return Context().m_contentColor;
}
void Gui::SetContentColor(const Color& color) {
    Context().m_contentColor = color;
}
const Color& Gui::backgroundColor() {
    return Context().m_backgroundColor;
}
void Gui::SetBackgroundColor(const Color& color) {
    Context().m_backgroundColor = color;
}
bool Gui::enabled() {
    return Context().m_enabled;
}
void Gui::SetEnabled(bool enabled) {
    Context().m_enabled = enabled;
}
const GuiSkin& Gui::skin() {
    return *Context().m_skin;
}

void Gui::SetSkin(std::shared_ptr<GuiSkin> skin) {
    GuiContext& context = Context();
    // Null brings back the default skin, so the controls can go on dereferencing m_skin.
    context.m_skin = skin ? std::move(skin) : context.m_defaultSkin;
}

}  // namespace engine::ui
