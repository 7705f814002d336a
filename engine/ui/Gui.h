#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/ui/GuiBackend.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

// The immediate-mode GUI, for debug panels and the loading screen. Call it from a behaviour's
// OnGui, which runs once a frame (headless too). Rectangles are in pixels from the screen's top left
// (y down), relative to the enclosing group. Controls that hold a value take it by reference and
// return whether it changed in this call; buttons return whether they were clicked.
// The skin, colours and matrix go back to their defaults at the start of every pass.
class Gui {
public:
    Gui() = delete;

    enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

    static void Label(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text, const GuiStyle& style);
    // A label in the skin's label style with its own font size and colour.
    static void Label(const Rect& position, std::string_view text, int fontSize, const Color& color);
    static void Box(const Rect& position, std::string_view text = {});
    static void Box(const Rect& position, std::string_view text, const GuiStyle& style);
    static void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture,
                            ScaleMode scaleMode = ScaleMode::StretchToFill);

    static bool Button(const Rect& position, std::string_view text);
    static bool Button(const Rect& position, std::string_view text, const GuiStyle& style);
    static bool Toggle(const Rect& position, bool& value, std::string_view text);
    static bool HorizontalSlider(const Rect& position, float& value, float minValue, float maxValue);
    static bool TextField(const Rect& position, std::string& text);
    static bool FloatField(const Rect& position, float& value);
    static bool IntField(const Rect& position, int& value);
    // A button showing the chosen option; while `open`, the options are listed below it, 20 px each.
    static bool DropDown(const Rect& position, int& selected, const std::vector<std::string>& options,
                         bool& open);

    static void BeginGroup(const Rect& position);
    static void EndGroup();
    // A framed, titled panel whose contents draw in its own coordinates. Returns its rectangle.
    static Rect Window(int id, const Rect& position, const std::function<void(int)>& contents,
                       std::string_view title);
    // A clipped area showing part of `viewRect`; dragging inside scrolls it. Returns the new scroll position.
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect);
    static void EndScrollView();

    // Turns what follows about a pivot (in the current group's coordinates), clockwise in degrees.
    static void RotateAroundPivot(float angle, Vector2 pivot);
    static const GuiMatrix& matrix();
    static void SetMatrix(const GuiMatrix& matrix);

    static const Color& color();
    static void SetColor(const Color& color);
    static const Color& contentColor();
    static void SetContentColor(const Color& color);
    static const Color& backgroundColor();
    static void SetBackgroundColor(const Color& color);
    static bool enabled();
    static void SetEnabled(bool enabled);
    static const GuiSkin& skin();
    static void SetSkin(std::shared_ptr<GuiSkin> skin);
};

}  // namespace engine::ui
