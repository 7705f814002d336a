/*
 * Turns UTF-8 bytes into code points in one pass over the text. The lead byte gives the length of
 * a sequence and each continuation byte adds six bits.
 */
#include "engine/core/Utf8.h"

#include <cstddef>

namespace engine {

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps only the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, so code
        // goes 0x2, 0x82, 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next >> 6) != 0x2) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : U'\uFFFD');
        // After a broken sequence only the lead byte is skipped, so E2 41 42 still yields 'A' and
        // 'B' after the U+FFFD.
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

}  // namespace engine
