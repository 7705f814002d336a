/*
 * Places controls by moving a cursor through the topmost layout area and hands each resulting
 * rectangle to the matching Gui call. GetRect does the placing for the controls, while Space moves
 * the cursor without placing anything. The area stack belongs to the GUI context and is emptied
 * when a pass begins, so cursors start afresh each pass.
 */
#include "engine/ui/GuiLayout.h"

#include <stdexcept>

#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiContext.h"
#include "engine/ui/UiModule.h"

namespace engine::ui {
namespace {

GuiContext& Context() {
    GuiContext& context = UiModule::Instance().gui();
    // This may itself start the pass, on the first GUI call in the frame the context was made;
    // otherwise a call with no pass running throws.
    if (!context.EnsurePass()) {
        throw std::logic_error("GuiLayout calls are only valid inside OnGui.");
    }
    return context;
}

}  // namespace

// Only the layout functions reach into the context's layout stack.
class GuiLayoutAccess {
public:
    static std::vector<GuiContext::LayoutArea>& Areas() { return Context().m_layoutAreas; }
    // The reference points into the vector, so it holds only until an area is pushed or popped.
    static GuiContext::LayoutArea& Current() {
        std::vector<GuiContext::LayoutArea>& areas = Areas();
        if (areas.empty()) {
            // Without an area the layout runs down the whole screen.
            areas.push_back({Rect(0.0f, 0.0f, static_cast<float>(Screen::width()),
                                  static_cast<float>(Screen::height()))});
        }
        return areas.back();
    }
};

void GuiLayout::BeginArea(const Rect& area) {
    GuiLayoutAccess::Areas().push_back({area});
}

void GuiLayout::EndArea() {
    std::vector<GuiContext::LayoutArea>& areas = GuiLayoutAccess::Areas();
    if (areas.empty()) {
        throw std::logic_error("GuiLayout::EndArea without a matching BeginArea.");
    }
    areas.pop_back();
}

void GuiLayout::BeginHorizontal() {
    GuiContext::LayoutArea& area = GuiLayoutAccess::Current();
    area.horizontal = true;
    // cursorY stays as it is, so the row starts where the column had got to.
    area.cursorX = 0.0f;
    area.rowHeight = 0.0f;
}

void GuiLayout::EndHorizontal() {
    GuiContext::LayoutArea& area = GuiLayoutAccess::Current();
    if (!area.horizontal) {
        throw std::logic_error("GuiLayout::EndHorizontal without a matching BeginHorizontal.");
    }
    area.horizontal = false;
    // A row with controls 20 and 30 high moves the column down by 32; an empty row still adds the
    // spacing of 2.
    area.cursorY += area.rowHeight + kSpacing;
}

void GuiLayout::Space(float pixels) {
    GuiContext::LayoutArea& area = GuiLayoutAccess::Current();
    if (area.horizontal) {
        area.cursorX += pixels;
    } else {
        area.cursorY += pixels;
    }
}

float GuiLayout::remainingWidth() {
    const GuiContext::LayoutArea& area = GuiLayoutAccess::Current();
    // In an area 200 wide, one control of 80 puts the row's cursor at 82 and leaves 118. A row
    // that has overrun its area gives 0, not a negative width.
    return Mathf::Max(0.0f, area.rect.width - (area.horizontal ? area.cursorX : 0.0f));
}

Rect GuiLayout::GetRect(float width, float height) {
    GuiContext::LayoutArea& area = GuiLayoutAccess::Current();
    // Negative widths take the rest of the row too. This has to be read before the cursor moves.
    const float w = width > 0.0f ? width : remainingWidth();
    if (area.horizontal) {
        const Rect rect(area.rect.x + area.cursorX, area.rect.y + area.cursorY, w, height);
        area.cursorX += w + kSpacing;
        // Only the tallest height is noted here; EndHorizontal moves cursorY, so the controls of a
        // row share a top edge.
        area.rowHeight = Mathf::Max(area.rowHeight, height);
        return rect;
    }
    const Rect rect(area.rect.x, area.rect.y + area.cursorY, w, height);
    // Two controls 20 high land at 0 and 22 from where the cursor began.
    area.cursorY += height + kSpacing;
    return rect;
}

void GuiLayout::Label(std::string_view text, float width) {
    Gui::Label(GetRect(width, kLineHeight), text);
}

void GuiLayout::Box(std::string_view text, float height) {
    Gui::Box(GetRect(0.0f, height), text);
}

bool GuiLayout::Button(std::string_view text, float width) {
    return Gui::Button(GetRect(width, kLineHeight), text);
}

bool GuiLayout::Toggle(bool& value, std::string_view text, float width) {
    return Gui::Toggle(GetRect(width, kLineHeight), value, text);
}

bool GuiLayout::HorizontalSlider(float& value, float minValue, float maxValue, float width) {
    return Gui::HorizontalSlider(GetRect(width, kLineHeight), value, minValue, maxValue);
}

bool GuiLayout::TextField(std::string& text, float width) {
    return Gui::TextField(GetRect(width, kLineHeight), text);
}

bool GuiLayout::FloatField(float& value, float width) {
    return Gui::FloatField(GetRect(width, kLineHeight), value);
}

bool GuiLayout::DropDown(int& selected, const std::vector<std::string>& options, bool& open, float width) {
    const Rect rect = GetRect(width, kLineHeight);
    const bool changed = Gui::DropDown(rect, selected, options, open);
    // The flag is read after Gui::DropDown has had it, so the space matches the state that call
    // left. Three options in a column add 60 pixels.
    if (open) {
        // The open list pushes what follows down instead of covering it.
        Space(kLineHeight * static_cast<float>(options.size()));
    }
    return changed;
}

}  // namespace engine::ui
