#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

// Builds the standard widgets out of the built-in sprites, with the child names code looks for
// ("Text", "Background/Checkmark", "Fill Area/Fill", "Handle Slide Area/Handle", "Viewport/Content").
class DefaultControls {
public:
    DefaultControls() = delete;

    static Ref<Canvas> CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
    // A translucent panel covering its parent.
    static Ref<Image> CreatePanel(const Ref<Transform>& parent, std::string name = "Panel");
    static Ref<Image> CreateImage(const Ref<Transform>& parent, std::string name = "Image");
    static Ref<Text> CreateText(const Ref<Transform>& parent, std::string name, std::string text,
                                int fontSize = 24);
    static Ref<Button> CreateButton(const Ref<Transform>& parent, std::string name, std::string label);
    static Ref<Toggle> CreateToggle(const Ref<Transform>& parent, std::string name, std::string label);
    static Ref<Slider> CreateSlider(const Ref<Transform>& parent, std::string name = "Slider");
    static Ref<ScrollRect> CreateScrollView(const Ref<Transform>& parent, std::string name = "Scroll View");
};

}  // namespace engine::ui
