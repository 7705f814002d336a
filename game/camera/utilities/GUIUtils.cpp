/*
 * Draws labelled edit rows in immediate mode: each call lays out its row, lets the control write
 * into the caller's variable, and reports whether it changed. Most rows do this by keeping the old
 * value and comparing it afterwards, while the toggle passes on the control's own answer. The
 * vector rows share one text field helper that turns a number into text and back in every pass.
 * The label column's width is shared static state.
 */
#include "game/camera/utilities/GUIUtils.h"

#include <charconv>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/GuiLayout.h"

namespace Game::Character::Utils {

using engine::ui::GuiLayout;

float GUIUtils::labelMaxWidth = 130.0f;

namespace {

// Repeats the 130 of the definition above, so the two must be changed together.
const engine::StaticResetRegistrar resetLabelWidth{[] { GUIUtils::labelMaxWidth = 130.0f; }};

std::string NumberText(float value) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same float, so an untouched field
    // loses no precision. It adds no terminator, hence the string is built up to the returned end.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// The component's text field; the value stays when the text is not a number.
void ComponentField(float& component, float width) {
    std::string text = NumberText(component);
    if (!GuiLayout::TextField(text, width))
        return;
    float parsed = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text has to parse: "1.5" is taken, while "1.5x" stops before its end and an empty
    // text gives an error, so both leave the component alone.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size())
        component = parsed;
}

}  // namespace

bool GUIUtils::SliderEdit(std::string_view label, float min, float max, float& value) {
    const float before = value;
    GuiLayout::BeginHorizontal();
    GuiLayout::Label(label, labelMaxWidth);
    GuiLayout::HorizontalSlider(value, min, max);
    GuiLayout::EndHorizontal();
    // The clamp comes before the comparison, so a value that arrives out of range counts as
    // changed: 12 in a range of 0 to 10 becomes 10 and returns true.
    value = engine::Mathf::Clamp(value, min, max);
    return value != before;
}

bool GUIUtils::SliderEdit(std::string_view label, int min, int max, int& value) {
    const int before = value;
    float slider = static_cast<float>(value);
    GuiLayout::BeginHorizontal();
    GuiLayout::Label(label);
    GuiLayout::HorizontalSlider(slider, static_cast<float>(min), static_cast<float>(max));
    GuiLayout::EndHorizontal();
    // The cast drops the fraction, so a slider at 3.7 gives 3.
    value = engine::Mathf::Clamp(static_cast<int>(slider), min, max);
    return value != before;
}

bool GUIUtils::Toggle(std::string_view label, bool& value) {
    GuiLayout::BeginHorizontal();
    GuiLayout::Label(label, labelMaxWidth);
    const bool changed = GuiLayout::Toggle(value, "");
    GuiLayout::EndHorizontal();
    return changed;
}

bool GUIUtils::String(std::string_view label, std::string& input) {
    const std::string before = input;
    GuiLayout::BeginHorizontal();
    GuiLayout::Label(label, labelMaxWidth);
    GuiLayout::TextField(input);
    GuiLayout::EndHorizontal();
    return input != before;
}

bool GUIUtils::Vector2(std::string_view label, engine::Vector2& input) {
    const engine::Vector2 before = input;
    // Measured before the row begins, so the label column is still part of the remaining width:
    // 430 left with a label of 130 gives each of the two fields 150.
    const float width = (GuiLayout::remainingWidth() - labelMaxWidth) / 2.0f;
    GuiLayout::BeginHorizontal();
    GuiLayout::Label(label, labelMaxWidth);
    ComponentField(input.x, width);
    ComponentField(input.y, width);
    GuiLayout::EndHorizontal();
    return input.x != before.x || input.y != before.y;
}

bool GUIUtils::Vector3(std::string_view label, engine::Vector3& input) {
    const engine::Vector3 before = input;
    // The same split over three fields: 430 left gives 100 each.
    const float width = (GuiLayout::remainingWidth() - labelMaxWidth) / 3.0f;
    GuiLayout::BeginHorizontal();
    GuiLayout::Label(label, labelMaxWidth);
    ComponentField(input.x, width);
    ComponentField(input.y, width);
    ComponentField(input.z, width);
    GuiLayout::EndHorizontal();
    return input.x != before.x || input.y != before.y || input.z != before.z;
}

bool GUIUtils::Selection(std::string_view /*label*/, const std::vector<std::string>& /*labels*/,
                         int& /*index*/) {
    return false;
}

void GUIUtils::Separator(std::string_view label, float height) {
    GuiLayout::Box(label, height);
}

}  // namespace Game::Character::Utils
