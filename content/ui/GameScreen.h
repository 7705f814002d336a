#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/character/targeting/TargetManager.h"
#include "game/progression/displays/StatBar.h"
#include "game/ui/log/InGameLogManager.h"
#include "game/ui/minimap/MiniMap.h"

namespace content::ui {

// The game screen's displays, laid out for a phone held sideways (1920×1080 reference), left for the
// player set-up to wire to its body:
// - "StatBars" under `game` (the scene's "UI/Canvas/Game"): "HealthBar" and "StaminaBar" at the upper
//   left, each a slider with a "Blink" image that flashes on every change (to be set as the stats'
//   StatDisplay);
// - "InGameLog": the message log at the top centre, its lines pooled from the "LogLine" template;
// - the minimap at the upper left under the bars: a world object "MiniMap" with its orthographic camera over
//   a picture of the test ground on the "MiniMap" layer, and "MiniMapFrame" under `game` with the
//   player arrow and the view cone over it. Its Target and firstTarget are the player's to set; quest
//   marks go under "MiniMap/MapMarks";
// - "CrosshairStart" with its "Crosshair" above the screen's centre, and the world object "Targeting" whose
//   TargetManager casts the shots through the game camera.
// The game camera stops drawing the map's layer.
struct GameScreen {
    engine::Ref<Game::Character::Stats::StatBar> HealthBar;
    engine::Ref<Game::Character::Stats::StatBar> StaminaBar;
    engine::Ref<Game::GlobalComponent::InGameLogManager> Log;
    engine::Ref<Game::MiniMap::MiniMap> Map;
    engine::Ref<engine::Transform> MapMarks;
    engine::Ref<Game::Character::CharacterController::TargetManager> Targeting;
};

GameScreen BuildGameScreen(const engine::Ref<engine::Transform>& game,
                           const engine::Ref<engine::render::Camera>& gameCamera);

// The pooled line of the message log.
void RegisterGameScreenTemplates();
inline constexpr std::string_view kLogLineTemplate = "LogLine";

}  // namespace content::ui
