#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Object.h"
#include "game/character/transformer/Transformer.h"
#include <string>
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "game/vehicles/autopilot/TransformerAutopilot.h"
#include "game/world/traffic/TrafficManager.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/vehicles/autopilot/TransformerAutopilot.h"
#include "tests/content/playthrough/OnFootPlaythrough.h"

namespace game_test {
namespace {

TEST(TourPlaythrough, Explore) {
    GameSceneRun run;
    run.PlayFile("Tour.input");
    for (int s = 1; s <= 70; ++s) {
        run.RunUntil(s * 0.5);
        const auto body = GameSceneRun::Body();
        if (s > 20 && s < 26) {
            const auto* in = Game::Character::PlayerInteractionsManager::Current();
            if (in && in->LastDrivableVehicle) std::printf("  playercar v=%.2f\n", in->LastDrivableVehicle->Speed());
        }
        std::printf("t=%.1f player %.1f %.1f %.1f\n", s * 0.5, body->transform().position().x, body->transform().position().y, body->transform().position().z);
        for (const auto& r : engine::Object::FindObjectsOfType<Transformer>()) {
            if (r->gameObject().name().find("Enemy") == std::string::npos) continue;
            const auto p = r->transform().position();
            std::printf("   robot %s form=%d tr=%d at %.1f %.1f %.1f\n", r->gameObject().name().c_str(), (int)r->CurrentForm(), r->IsTransformating(), p.x, p.y, p.z);
        }
        for (const auto& pilot : engine::Object::FindObjectsOfType<Game::Vehicle::Autopilot>()) {
            if (!pilot->Vehicle()) continue;
            const auto p = pilot->Vehicle()->transform().position();
            std::printf("   pilot working=%d at %.1f %.1f %.1f v=%.1f wp=%d stuck=%d thr=%.2f st=%.2f\n", pilot->IsWorking(), p.x, p.y, p.z,
                        pilot->Vehicle()->Speed(), pilot->WaypointIndex(), pilot->IsStacked(), pilot->LastThrottle(), pilot->LastSteer());
        }
    }
}

}  // namespace
}  // namespace game_test
