#pragma once

#include <cstdint>

namespace Game::GlobalComponent {

// The kinds of line in the on-screen message log; each has its own format and colour.
enum class MessageType : int32_t {
    Money = 0,
    HealthPack = 1,
    Item = 2,
    Bullets = 3,
    QuestItem = 4,
    QuestStart = 5,
    QuestFinished = 6,
    QuestFailed = 7,
    SitInCar = 8,
    AddQuestTime = 9,
    RadioName = 10,
    Energy = 11,
    Experience = 12,
    Gems = 13,
    Collect = 14,
};

}  // namespace Game::GlobalComponent
