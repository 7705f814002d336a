#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Font;

// Pictures drawn at start-up so every widget has something to show without art: white and rounded
// panels (with borders for sliced drawing), a knob, a checkmark, arrows, a cross, a ring for
// spinners, and tiles labelled with a text on demand. Names: "White", "UISprite", "Background",
// "InputFieldBackground", "Knob", "Checkmark", "DropdownArrow", "ArrowLeft", "ArrowRight", "Cross",
// "Ring", "Circle".
class BuiltinSprites {
public:
    explicit BuiltinSprites(Font& font);

    // The sprite of that name; throws std::out_of_range naming it when there is none.
    const std::shared_ptr<Sprite>& Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> names() const;
    // A square tile of `background` with `label` centred on it in white (made once per label and colour).
    std::shared_ptr<Sprite> LabelledTile(std::string_view label, const Color& background, int size = 128);

private:
    void Add(std::string name, std::shared_ptr<Texture> texture, float border = 0.0f);

    Font& m_font;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m_sprites;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m_tiles;
};

}  // namespace engine::ui
