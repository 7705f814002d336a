#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// Object templates by name. A template's builder makes its object tree once, outside the loaded
// scenes (its objects never awake); Instantiate copies it. Pools and spawners instantiate templates,
// and nothing spawns by calling a builder by hand.
class Templates {
public:
    using Builder = std::function<Ref<GameObject>()>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    // The template's root, built on first use. Throws when no template has this name.
    static Ref<GameObject> Get(std::string_view name);
};

}  // namespace engine
