#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Rect.h"

namespace Game::Character::Utils {

// A drop-down list for immediate-mode panels: a button that opens the list, the choice written to
// `listEntry`, and a callback when a choice is made.
class Popup {
public:
    using ListCallBack = std::function<void()>;

    // True in the pass in which an entry was chosen; the list closes then.
    static bool List(const engine::Rect& position, bool& showList, int& listEntry,
                     const std::string& buttonContent, const std::vector<std::string>& list,
                     const ListCallBack& callBack);
};

}  // namespace Game::Character::Utils
