#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/render/Texture.h"

namespace engine::render {

// An RGBA image in memory. Pixel (0, 0) is the bottom-left corner; rows run upwards. Changes reach
// the GPU on the next draw after `Apply`.
class Texture2D final : public Texture {
public:
    Texture2D(int width, int height, Color32 fill = Color32(255, 255, 255, 255));

    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Outside the image the call does nothing.
    void SetPixel(int x, int y, const Color& color);
    void SetPixel32(int x, int y, Color32 color);
    // Row by row from the bottom; a list of the wrong length is refused (false).
    bool SetPixels(const std::vector<Color>& colors);
    bool SetPixels32(const std::vector<Color32>& colors);
    const std::vector<Color32>& GetPixels32() const { return m_pixels; }
    // Makes the pixels set since the last call visible to the renderer.
    void Apply() { MarkChanged(); }
    // Drops the pixels and starts from a filled image of the new size.
    void Resize(int width, int height, Color32 fill = Color32(0, 0, 0, 0));

    // A PNG of the image (top row first, as image files store it); empty when encoding fails.
    std::vector<uint8_t> EncodeToPNG() const;
    // Writes the image as a PNG file; false (and logged) when it cannot.
    bool WritePNG(const std::string& path) const;

private:
    std::vector<uint8_t> TopDownBytes() const;

    std::vector<Color32> m_pixels;
};

}  // namespace engine::render
