#include "content/scenes/Scenes.h"

#include <string>

#include "content/templates/Sounds.h"
#include "content/ui/GameScreen.h"
#include "engine/core/SceneManager.h"
#include "game/core/scenes/Constants.h"

namespace content {

void RegisterScenes() {
    using engine::SceneManager;
    // The scenes instantiate the sound templates.
    RegisterSoundTemplates();
    ui::RegisterGameScreenTemplates();
    SceneManager::RegisterScene(std::string(Constants::NameOf(Constants::Scenes::Menu)), &BuildMenu);
    SceneManager::RegisterScene(std::string(Constants::NameOf(Constants::Scenes::Game)), &BuildGame);
    SceneManager::RegisterScene(std::string(Constants::NameOf(Constants::Scenes::PerformanceDetecting)),
                                &BuildPerformanceDetecting);
    SceneManager::RegisterScene(std::string(Constants::NameOf(Constants::Scenes::TrainingRoom)),
                                &BuildTrainingRoom);
    SceneManager::RegisterScene("ShopRoom", &BuildShopRoom);
}

}  // namespace content
