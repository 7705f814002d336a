#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 text as code points, for the renderers and layouts that draw glyphs.
class Utf8 {
public:
    // Each byte that does not begin a whole, well-formed sequence reads as U+FFFD, and decoding goes
    // on with the next byte.
    static std::u32string Decode(std::string_view text);
};

}  // namespace engine
