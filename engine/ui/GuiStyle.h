#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

// How an immediate-mode control looks: its text's size, colour and alignment, and its background.
struct GuiStyle {
    std::string name;
    // 0 takes the skin's font size.
    int fontSize = 0;
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    // A clear background draws nothing behind the control.
    Color background = Color::clear();
    std::shared_ptr<Texture> backgroundTexture;
    // Space between the rectangle's edges and its text, in pixels.
    float padding = 0.0f;
};

// The styles of every control kind, which immediate-mode panels can share and swap as a whole.
struct GuiSkin {
    int fontSize = 14;
    GuiStyle box;
    GuiStyle button;
    GuiStyle label;
    GuiStyle toggle;
    GuiStyle textField;
    GuiStyle window;
    GuiStyle horizontalSlider;
    GuiStyle horizontalSliderThumb;
    GuiStyle scrollView;

    // Dark translucent boxes with white text, as the engine's debug panels look.
    static std::shared_ptr<GuiSkin> CreateDefault();
    // A style by its name ("box", "button", "label", ...); null when there is none.
    const GuiStyle* GetStyle(std::string_view styleName) const;
};

}  // namespace engine::ui
