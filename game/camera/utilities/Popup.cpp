/*
 * Draws a label and a drop-down in the same rectangle and reports the pass in which the list
 * closes.
 */
#include "game/camera/utilities/Popup.h"

#include "engine/ui/Gui.h"

namespace Game::Character::Utils {

bool Popup::List(const engine::Rect& position, bool& showList, int& listEntry,
                 const std::string& buttonContent, const std::vector<std::string>& list,
                 const ListCallBack& callBack) {
    engine::ui::Gui::Label(position, buttonContent);
    const bool wasOpen = showList;
    const bool chosen = engine::ui::Gui::DropDown(position, listEntry, list, showList);
    // An open list that closed during this pass counts as well, which is why wasOpen is read
    // before DropDown runs.
    if (!(chosen || (wasOpen && !showList)))
        return false;
    showList = false;
    if (callBack)
        callBack();
    return true;
}

}  // namespace Game::Character::Utils
