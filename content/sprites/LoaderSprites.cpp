/*
 * Paints the loading screen's pictures pixel by pixel into one 128 x 64 atlas and cuts three
 * sprites from it. The ring fills the left square; the two bar strips lie one above the other at
 * the right. Drawing and cutting use the same constants, which keeps each sprite on its own
 * pixels.
 */
#include "content/sprites/LoaderSprites.h"

#include <cmath>

#include "engine/core/Color32.h"
#include "engine/core/Mathf.h"
#include "engine/core/Rect.h"
#include "engine/ui/Texture.h"

namespace content {
namespace {

using engine::Color32;
using engine::Rect;
using engine::ui::Texture;

constexpr int kRingSize = 64;
constexpr int kBarWidth = 64;
constexpr int kBarHeight = 16;

// A ring in the square at the atlas's left, open over its top right eighth.
void DrawRing(Texture& atlas) {
    // Pixels count from 0 to 63, so the middle lies at 31.5, between two pixels.
    const float centre = (kRingSize - 1) * 0.5f;
    for (int y = 0; y < kRingSize; ++y) {
        for (int x = 0; x < kRingSize; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float radius = std::sqrt(dx * dx + dy * dy);
            const float degrees = std::atan2(dy, dx) * engine::Mathf::Rad2Deg;
            // Pixel (53, 40) is 21.5 right of the centre and 8.5 above it: about 22 degrees, so it
            // stays unpainted.
            const bool inGap = degrees > 0.0f && degrees < 45.0f;
            if (radius > 20.0f && radius < 30.0f && !inGap)
                atlas.SetPixel(x, y, Color32(255, 255, 255, 255));
        }
    }
}

void FillRegion(Texture& atlas, int x, int y, Color32 color) {
    for (int row = y; row < y + kBarHeight; ++row) {
        for (int column = x; column < x + kBarWidth; ++column)
            atlas.SetPixel(column, row, color);
    }
}

}  // namespace

LoaderSprites MakeLoaderSprites() {
    auto atlas = std::make_shared<Texture>(kRingSize + kBarWidth, kRingSize);
    DrawRing(*atlas);
    FillRegion(*atlas, kRingSize, 0, Color32(40, 44, 52, 255));
    FillRegion(*atlas, kRingSize, kBarHeight, Color32(90, 200, 120, 255));
    // Follows all the drawing, so the finished pixels are what gets applied.
    atlas->Apply();
    using engine::ui::Sprite;
    return LoaderSprites{
        std::make_shared<Sprite>("Spinner", atlas, Rect(0, 0, kRingSize, kRingSize)),
        std::make_shared<Sprite>("Back", atlas, Rect(kRingSize, 0, kBarWidth, kBarHeight)),
        std::make_shared<Sprite>("Bar", atlas, Rect(kRingSize, kBarHeight, kBarWidth, kBarHeight)),
    };
}

}  // namespace content
