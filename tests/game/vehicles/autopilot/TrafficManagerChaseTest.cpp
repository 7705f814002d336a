#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/character/factions/FactionsManager.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "tests/game/vehicles/autopilot/PoliceFixture.h"

namespace game_test {
namespace {

using engine::Vector3;

class TrafficManager : public PoliceFixture {
protected:
    int PoliceCarsOut() const {
        int count = 0;
        for (const auto& pilot : engine::Object::FindObjectsOfType<::Game::Vehicle::Autopilot>()) {
            if (pilot->IsWorking() && pilot->CurrentTactic() == ::Game::Vehicle::Autopilot::Tactic::Chase)
                ++count;
        }
        return count;
    }
};

// A crime lowers the police standing by 1, and no further than hostility (-10): a star per 2000 of it would
// never come. Any standing below zero is a first star; each further 2000 one more.
TEST_F(TrafficManager, APoliceCarComesAfterACrimeOnceTheTrafficHasStarted) {
    traffic->TransformerVehiclesPrefab.clear();
    copSpawn->SetPosition(Vector3(60.0f, 0.0f, 0.0f));
    PlacePlayer(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(traffic->WantedStars(), 0);
    EXPECT_FALSE(traffic->CheckCopsSpawn());
    FactionsManager::Instance().CommitedACrime();
    EXPECT_EQ(traffic->WantedStars(), 1);
    engine.RunFor(5.0f);
    EXPECT_EQ(PoliceCarsOut(), 0) << "nothing spawns in the first 10 s";
    engine.RunFor(5.6f);
    EXPECT_EQ(PoliceCarsOut(), 1);
    EXPECT_EQ(traffic->CopVehicleCount(), 1);
    engine.RunFor(2.0f);
    EXPECT_EQ(PoliceCarsOut(), 1) << "one car per star";
    FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -6500.0f);
    EXPECT_EQ(traffic->WantedStars(), 3);
}

}  // namespace
}  // namespace game_test
