// The input script reader on any text: it answers a script or a reason naming the line, never more, and
// a script it accepted writes out as text that reads back as the same script.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

namespace {

using engine::input::InputScript;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz_input_script: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(text, error);
    if (!script) {
        Require(error.starts_with("line "), "a refused script does not name its line");
        return 0;
    }
    const std::string written = script->ToText();
    const std::optional<InputScript> again = InputScript::Parse(written, error);
    Require(again.has_value(), "the written script does not read back");
    Require(again->ToText() == written, "the script changed on its way through its text");
    return 0;
}
