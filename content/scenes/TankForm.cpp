/*
 * Connects the tank form to the scene's controls. It finds the tank's transformer among the player
 * manager's forms, copies the stick and texts already given to the robot's transformer, and adds
 * click listeners to two buttons. If either transformer is absent, nothing is wired.
 */
#include "content/scenes/TankForm.h"

#include <string>

#include "content/templates/TransformerTank.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "game/character/player/PlayerManager.h"
#include "game/character/player/PlayerSetuperHelper.h"
#include "game/character/transformer/Transformer.h"

namespace content::transformation {

namespace {

using engine::Ref;

// Returns null when there is no player manager or when no form turns into the tank.
Ref<Transformer> TankFormTransformer() {
    auto* manager = Game::Character::CharacterController::PlayerManager::Current();
    if (manager == nullptr)
        return nullptr;
    const Ref<engine::GameObject> tank = engine::Templates::Get(kTransformerTankTemplate);
    // The form is recognised by its carPrefab being the registered tank template itself. Empty
    // entries and forms without a Transformer are passed over.
    for (const Ref<PlayerSetuperHelper>& form : manager->TransformersForms) {
        const Ref<Transformer> transformer = form ? form->GetComponent<Transformer>() : nullptr;
        if (transformer && transformer->carPrefab == tank)
            return transformer;
    }
    return nullptr;
}

// The on-foot button is shared by every form: only the body the player is now answers it.
void OnClickTransform(const Ref<engine::Transform>& game, const char* path, const Ref<Transformer>& transformer) {
    const Ref<engine::Transform> found = game->Find(path);
    const Ref<engine::ui::Button> button = found ? found->gameObject().GetComponent<engine::ui::Button>() : nullptr;
    if (!button)
        return;
    // Whether the form is active is checked at each click, not at wiring time, because the
    // player's body changes during play.
    button->onClick.AddListener([transformer] {
        if (transformer && transformer->gameObject().activeInHierarchy())
            transformer->Transform();
    });
}

}  // namespace

void WireTankForm(const Ref<engine::Transform>& game, const Ref<engine::GameObject>& robot) {
    const Ref<Transformer> tank = TankFormTransformer();
    const Ref<Transformer> model = robot ? robot->GetComponent<Transformer>() : nullptr;
    if (!tank || !model)
        return;
    // Copied once, as they are now: values the robot's transformer receives later do not reach the
    // tank.
    tank->MoveJoystick = model->MoveJoystick;
    tank->NotEnoughSpaceText = model->NotEnoughSpaceText;
    tank->NoFreeCarText = model->NoFreeCarText;
    OnClickTransform(game, "Controls/Character/OnGroundControls/Transformation", tank);
    OnClickTransform(game, "Controls/Tank/Transformation", tank);
}

}  // namespace content::transformation
