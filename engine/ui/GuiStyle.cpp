/*
 * Builds the default skin and finds a skin's styles by name. CreateDefault sets name, background,
 * alignment and padding for each style and leaves the other fields at GuiStyle's defaults, apart
 * from word wrap on the label; GetStyle then compares those names.
 */
#include "engine/ui/GuiStyle.h"

namespace engine::ui {

// Each call makes a separate skin, so changing one leaves the others as they were.
std::shared_ptr<GuiSkin> GuiSkin::CreateDefault() {
    auto skin = std::make_shared<GuiSkin>();
    auto make = [](std::string name, Color background, TextAnchor alignment, float padding) {
        GuiStyle style;
        style.name = std::move(name);
        style.background = background;
        style.alignment = alignment;
        style.padding = padding;
        return style;
    };
    skin->box = make("box", Color(0.1f, 0.1f, 0.1f, 0.7f), TextAnchor::UpperCenter, 4.0f);
    skin->button = make("button", Color(0.3f, 0.3f, 0.3f, 0.9f), TextAnchor::MiddleCenter, 4.0f);
    skin->label = make("label", Color::clear(), TextAnchor::UpperLeft, 2.0f);
    skin->label.wordWrap = true;
    skin->toggle = make("toggle", Color::clear(), TextAnchor::MiddleLeft, 2.0f);
    skin->textField = make("textfield", Color(0.05f, 0.05f, 0.05f, 0.9f), TextAnchor::MiddleLeft, 3.0f);
    skin->window = make("window", Color(0.15f, 0.15f, 0.15f, 0.85f), TextAnchor::UpperCenter, 4.0f);
    skin->horizontalSlider =
        make("horizontalslider", Color(0.2f, 0.2f, 0.2f, 0.9f), TextAnchor::MiddleLeft, 0.0f);
    skin->horizontalSliderThumb =
        make("horizontalsliderthumb", Color(0.75f, 0.75f, 0.75f, 1.0f), TextAnchor::MiddleCenter, 0.0f);
    skin->scrollView = make("scrollview", Color::clear(), TextAnchor::UpperLeft, 0.0f);
    return skin;
}

// The match is exact and case-sensitive: "textfield" finds the default skin's text field style,
// "textField" finds nothing. The pointer leads into this skin and is good only as long as the skin
// lives.
const GuiStyle* GuiSkin::GetStyle(std::string_view styleName) const {
    for (const GuiStyle* style : {&box, &button, &label, &toggle, &textField, &window, &horizontalSlider,
                                  &horizontalSliderThumb, &scrollView}) {
        if (style->name == styleName) {
            return style;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
