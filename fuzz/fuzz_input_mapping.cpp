// The input-mapping reader on any text: it answers a table or a reason, never more, and a table it
// accepted writes out as text that reads back as the same table.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/DesktopMapping.h"

namespace {

using engine::input::DesktopMapping;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz_input_mapping: %s\n", what);
        std::abort();
    }
}

bool SameBindings(const std::vector<DesktopMapping::Binding>& a, const std::vector<DesktopMapping::Binding>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].sources.size() != b[i].sources.size()) return false;
        for (size_t j = 0; j < a[i].sources.size(); ++j) {
            if (a[i].sources[j].text != b[i].sources[j].text) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<DesktopMapping> mapping = DesktopMapping::Parse(text, error);
    if (!mapping) {
        Require(!error.empty(), "a refused table gives no reason");
        return 0;
    }
    const std::optional<DesktopMapping> again = DesktopMapping::Parse(mapping->ToJson(), error);
    Require(again.has_value(), "the written table does not read back");
    Require(again->deadZone == mapping->deadZone, "the dead zone changed");
    Require(SameBindings(again->axes, mapping->axes) && SameBindings(again->buttons, mapping->buttons),
            "the bindings changed");
    return 0;
}
