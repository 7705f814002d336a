/*
 * Passes a click to the assigned mark, if there is one.
 */
#include "game/ui/minimap/MarkButton.h"

#include "game/ui/minimap/MarkForMiniMap.h"

namespace Game::MiniMap {

void MarkButton::OnMarkClick() {
    if (mark)
        mark->MarckOnClick();
}

}  // namespace Game::MiniMap
