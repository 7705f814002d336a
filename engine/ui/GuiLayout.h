#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"

namespace engine::ui {

// Automatic placement for the immediate-mode GUI: controls go down a column, or along a row between
// BeginHorizontal and EndHorizontal, inside the current area (BeginArea, or a window's contents).
// A width of 0 takes the rest of the row; rows are as tall as their tallest control. Each control
// answers as its Gui counterpart does.
class GuiLayout {
public:
    GuiLayout() = delete;

    static constexpr float kLineHeight = 20.0f;
    static constexpr float kSpacing = 2.0f;

    // An area in the current group's coordinates; nested areas are relative to nothing but the group.
    static void BeginArea(const Rect& area);
    static void EndArea();
    static void BeginHorizontal();
    static void EndHorizontal();
    static void Space(float pixels);
    // What is left of the current row (or the area's width in a column).
    static float remainingWidth();

    static void Label(std::string_view text, float width = 0.0f);
    // A full-width box of the given height with a caption: a separator between sections.
    static void Box(std::string_view text, float height);
    static bool Button(std::string_view text, float width = 0.0f);
    static bool Toggle(bool& value, std::string_view text, float width = 0.0f);
    static bool HorizontalSlider(float& value, float minValue, float maxValue, float width = 0.0f);
    static bool TextField(std::string& text, float width = 0.0f);
    static bool FloatField(float& value, float width = 0.0f);
    static bool DropDown(int& selected, const std::vector<std::string>& options, bool& open,
                         float width = 0.0f);

    // The rectangle the next control of this size takes, advancing the layout.
    static Rect GetRect(float width, float height);
};

}  // namespace engine::ui
