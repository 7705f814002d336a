/*
 * Scales the player's movement speeds by one factor per stack count, starting from values saved
 * before the first stack.
 */
#include "game/weapons/combos/SpeedBurstCombo.h"

#include "game/character/animation/AnimationController.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"

using Game::Character::CharacterController::Player;

void SpeedBurstCombo::Start() {
    BaseComboEffect::Start();
    if (const auto body = Game::Character::PlayerInteractionsManager::CurrentPlayer().As<Player>())
        animationController = body->GetAnimationController();
}

// Needs the controller and the saved originals. Working from the originals keeps repeated calls
// from compounding.
void SpeedBurstCombo::Apply(float factor) const {
    animationController->SetSpeedMults(originalSpeedMults * factor);
    animationController->SetAirSpeed(originalAirSpeed * factor);
    animationController->ClimbingSpeed = originalClimbeSpeed * factor;
}

void SpeedBurstCombo::AddStackEffect() {
    if (!animationController)
        return;
    // Read just while no stack is applied; later the controller holds raised speeds, which must
    // not become the originals.
    if (!stacksApplied) {
        originalSpeedMults = animationController->SpeedMults();
        originalAirSpeed = animationController->AirSpeed();
        originalClimbeSpeed = animationController->ClimbingSpeed;
    }
    // 10 percent per stack and 3 stacks give a factor of 1.3.
    Apply(1.0f + SpeedPercentPerStack * static_cast<float>(currStacks) / 100.0f);
}

void SpeedBurstCombo::ClearStacksEffects() {
    // A factor of 1 writes the saved speeds back.
    if (animationController)
        Apply(1.0f);
}
