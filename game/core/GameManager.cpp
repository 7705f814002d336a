/*
 * Keeps one global debug switch, off at start and after a static reset.
 */
#include "game/core/GameManager.h"

#include "engine/core/StaticReset.h"

namespace Game::Managers {

bool GameManager::ShowDebugs = false;

namespace {
const engine::StaticResetRegistrar kReset{[] { GameManager::ShowDebugs = false; }};
}  // namespace

}  // namespace Game::Managers
