/*
 * Keeps an image as one array of pixels, reads and writes it with bounds checks, and exports it as
 * PNG. The array holds exactly width times height entries, bottom row first, and the constructor
 * and Resize keep it that way. Setting pixels changes only this array; the version moves on Apply
 * or Resize. Both PNG paths first turn the rows over through TopDownBytes.
 */
#include "engine/render/Texture2D.h"

#include <cstring>

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine::render {

// Goes through this->width() because the parameters hide the accessors and may be negative. The
// clamped size gives an empty array, where a cast of -1 to size_t would ask for a huge one.
Texture2D::Texture2D(int width, int height, Color32 fill) : Texture(width, height) {
    m_pixels.assign(static_cast<size_t>(this->width()) * static_cast<size_t>(this->height()), fill);
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

// Outside the image the result is a value-initialised Color32, with no error.
Color32 Texture2D::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return {};
    }
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, Color32(color)); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return;
    }
    // Rows lie one after another: in an image 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    m_pixels[static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)] = color;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    // The check comes before the first write, so a refused list leaves the image untouched.
    if (colors.size() != m_pixels.size()) {
        return false;
    }
    for (size_t i = 0; i < colors.size(); ++i) {
        m_pixels[i] = Color32(colors[i]);
    }
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != m_pixels.size()) {
        return false;
    }
    m_pixels = colors;
    return true;
}

void Texture2D::Resize(int width, int height, Color32 fill) {
    // Has to run before the assign, which reads the new clamped size. It also raises the version,
    // so no Apply is needed for the fill.
    SetDimensions(width, height);
    m_pixels.assign(static_cast<size_t>(this->width()) * static_cast<size_t>(this->height()), fill);
}

// Copies whole rows, which relies on Color32 being four bytes in the order R, G, B, A. The source
// offset counts pixels and the target offset counts bytes. With height 3, row 0 goes to the last
// output row, 2.
std::vector<uint8_t> Texture2D::TopDownBytes() const {
    const size_t rowBytes = static_cast<size_t>(width()) * 4;
    std::vector<uint8_t> bytes(rowBytes * static_cast<size_t>(height()));
    for (int y = 0; y < height(); ++y) {
        const size_t source = static_cast<size_t>(y) * static_cast<size_t>(width());
        const size_t target = static_cast<size_t>(height() - 1 - y) * rowBytes;
        std::memcpy(bytes.data() + target, m_pixels.data() + source, rowBytes);
    }
    return bytes;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> png;
    if (width() == 0 || height() == 0) {
        return png;
    }
    const std::vector<uint8_t> bytes = TopDownBytes();
    // Appends to the vector passed as context, so it works however many pieces the encoder
    // delivers. It captures nothing, which lets it convert to the plain function pointer stb
    // expects.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        out->insert(out->end(), begin, begin + size);
    };
    if (stbi_write_png_to_func(append, &png, width(), height(), 4, bytes.data(), width() * 4) == 0) {
        // Drops whatever was already appended, so a failure gives an empty result and not a
        // cut-off PNG.
        png.clear();
    }
    return png;
}

bool Texture2D::WritePNG(const std::string& path) const {
    if (width() == 0 || height() == 0) {
        Log::Error("Texture2D: an empty image cannot be written to " + path);
        return false;
    }
    const std::vector<uint8_t> bytes = TopDownBytes();
    if (stbi_write_png(path.c_str(), width(), height(), 4, bytes.data(), width() * 4) == 0) {
        Log::Error("Texture2D: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace engine::render
