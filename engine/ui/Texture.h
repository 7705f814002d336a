#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Rect.h"

namespace engine::ui {

// An RGBA picture kept on the CPU. Rows run bottom to top, as UV coordinates do. A renderer uploads it
// again whenever `version` differs from the one it uploaded; `id` names it in draw lists.
class Texture {
public:
    Texture(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t id() const { return m_id; }
    uint64_t version() const { return m_version; }
    const std::vector<Color32>& pixels() const { return m_pixels; }

    Color32 GetPixel(int x, int y) const;
    // Out-of-range pixels are ignored, so shapes may be drawn across the edges.
    void SetPixel(int x, int y, Color32 color);
    // The pixels of a region, row by row from its bottom row, clipped to the texture.
    std::vector<Color32> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& pixels);
    void Fill(Color32 color);
    // Grows or shrinks the picture; new pixels are transparent.
    void Resize(int width, int height);
    // Marks the pixels as changed for whoever uploads them.
    void Apply() { ++m_version; }

    // A new texture holding a region of this one, pixel for pixel.
    std::shared_ptr<Texture> Crop(const Rect& region) const;

private:
    int m_width;
    int m_height;
    uint32_t m_id;
    uint64_t m_version = 1;
    std::vector<Color32> m_pixels;
};

}  // namespace engine::ui
