#pragma once

#include <memory>

#include "engine/ui/Sprite.h"

namespace content {

// The loading screen's pictures, regions of one atlas: a ring with a gap, so its turning shows, and the
// bar's dark track and bright fill.
struct LoaderSprites {
    std::shared_ptr<engine::ui::Sprite> spinner;
    std::shared_ptr<engine::ui::Sprite> back;
    std::shared_ptr<engine::ui::Sprite> bar;
};

LoaderSprites MakeLoaderSprites();

}  // namespace content
