/*
 * Sets up what the scenes share, first the layers and then the templates, and after that ties each
 * scene name to the function that builds it. Builders look templates up by name, so this has to
 * run before a scene is loaded.
 */
#include "content/scenes/Scenes.h"

#include <string>

#include "content/settings/Layers.h"
#include "content/templates/Explosions.h"
#include "content/templates/Pickups.h"
#include "content/templates/Players.h"
#include "content/templates/Projectiles.h"
#include "content/templates/Ragdolls.h"
#include "content/templates/Sounds.h"
#include "content/templates/SpecialWeapons.h"
#include "content/templates/Weapons.h"
#include "content/ui/GameScreen.h"
#include "engine/core/SceneManager.h"
#include "game/core/scenes/Constants.h"

namespace content {

void RegisterScenes() {
    using engine::SceneManager;
    // Every scene and template puts its objects on the game's layers.
    layers::SetUpLayers();
    // The scenes instantiate the sound templates.
    RegisterSoundTemplates();
    ui::RegisterGameScreenTemplates();
    RegisterRagdollTemplates();
    RegisterWeaponTemplates();
    RegisterSpecialWeaponTemplates();
    RegisterExplosionTemplates();
    RegisterProjectileTemplates();
    RegisterPlayerTemplates();
    RegisterPickupTemplates();
    // Only the builder's address is handed over; nothing is built at this point. The name comes
    // from the Constants enum, so code that loads by the same enum value stays in step.
    SceneManager::RegisterScene(std::string(Constants::NameOf(Constants::Scenes::Menu)), &BuildMenu);
    SceneManager::RegisterScene(std::string(Constants::NameOf(Constants::Scenes::Game)), &BuildGame);
    SceneManager::RegisterScene(std::string(Constants::NameOf(Constants::Scenes::PerformanceDetecting)),
                                &BuildPerformanceDetecting);
    SceneManager::RegisterScene(std::string(Constants::NameOf(Constants::Scenes::TrainingRoom)),
                                &BuildTrainingRoom);
    // This name is a plain string with no enum value behind it here, so whoever loads the room
    // must spell it the same way.
    SceneManager::RegisterScene("ShopRoom", &BuildShopRoom);
}

}  // namespace content
