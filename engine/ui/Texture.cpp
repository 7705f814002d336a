/*
 * Stores a picture as one flat array with pixel (x, y) at y * width + x. Single-pixel access
 * checks the bounds and block access goes through it, so Crop accepts regions that reach past the
 * edges. Writing pixels does not raise the version: callers end a batch of edits with Apply, while
 * Resize calls it itself.
 */
#include "engine/ui/Texture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/Mathf.h"

namespace engine::ui {
namespace {
// The atomic increment gives textures created on different threads different ids.
uint32_t NextTextureId() {
    // Ids only name textures in draw lists; they never repeat within a run.
    static std::atomic<uint32_t> next{1};
    return next++;
}
}  // namespace

Texture::Texture(int width, int height, Color32 fill)
    : m_width(width), m_height(height), m_id(NextTextureId()) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("A texture needs a positive width and height.");
    }
    // Both factors are widened before they are multiplied, so the product is not computed in int.
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {};
    }
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_pixels[static_cast<size_t>(y) * m_width + x] = color;
}

// The block keeps its full size, and places outside the texture hold a default Color32. Reading 3
// × 1 pixels at x = -1 gives one such pixel followed by columns 0 and 1. A negative size gives an
// empty block.
std::vector<Color32> Texture::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color32> block;
    block.reserve(static_cast<size_t>(std::max(blockWidth, 0)) * std::max(blockHeight, 0));
    for (int row = 0; row < blockHeight; ++row) {
        for (int column = 0; column < blockWidth; ++column) {
            block.push_back(GetPixel(x + column, y + row));
        }
    }
    return block;
}

void Texture::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& pixels) {
    // Checked up front, so a vector that is too short throws before any pixel is written. Negative
    // sizes count as zero and write nothing.
    if (pixels.size() < static_cast<size_t>(std::max(blockWidth, 0)) * std::max(blockHeight, 0)) {
        throw std::invalid_argument("SetPixels was given fewer pixels than its block holds.");
    }
    for (int row = 0; row < blockHeight; ++row) {
        for (int column = 0; column < blockWidth; ++column) {
            SetPixel(x + column, y + row, pixels[static_cast<size_t>(row) * blockWidth + column]);
        }
    }
}

void Texture::Fill(Color32 color) {
    std::fill(m_pixels.begin(), m_pixels.end(), color);
}

void Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("A texture needs a positive width and height.");
    }
    std::vector<Color32> resized(static_cast<size_t>(width) * height);
    // Keeps the overlap, anchored at the bottom left. Going from 4 × 4 to 6 × 2 copies 4 pixels in
    // each of 2 rows. The members must still hold the old size here, because m_width is the row
    // stride of the source.
    for (int row = 0; row < std::min(height, m_height); ++row) {
        std::copy_n(m_pixels.begin() + static_cast<ptrdiff_t>(row) * m_width, std::min(width, m_width),
                    resized.begin() + static_cast<ptrdiff_t>(row) * width);
    }
    m_pixels = std::move(resized);
    m_width = width;
    m_height = height;
    Apply();
}

std::shared_ptr<Texture> Texture::Crop(const Rect& region) const {
    const int x = Mathf::RoundToInt(region.x);
    const int y = Mathf::RoundToInt(region.y);
    // A region that rounds to nothing becomes one pixel, since the constructor refuses a size of
    // zero.
    const int w = std::max(1, Mathf::RoundToInt(region.width));
    const int h = std::max(1, Mathf::RoundToInt(region.height));
    auto copy = std::make_shared<Texture>(w, h);
    copy->SetPixels(0, 0, w, h, GetPixels(x, y, w, h));
    return copy;
}

}  // namespace engine::ui
