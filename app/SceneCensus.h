#pragma once

#include <string>

#include "engine/platform/JsonValue.h"

// What acts in the running scene, as anyone can read it from outside: the components of active objects
// by type, those of objects waiting in a pool counted apart, and the active objects by layer.
class SceneCensus {
public:
    // {"time": seconds, "scene": name, "components": {type: count}, "pooled": {type: count},
    //  "layers": {layer: count}}, each map sorted by name.
    static engine::JsonValue Take();
    // False when the file cannot be written.
    static bool Write(const std::string& file);
};
