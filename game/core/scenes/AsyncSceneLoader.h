#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

// Loads a scene in the background, replacing the current one, and meanwhile draws the load's progress
// as a bar near the bottom of the screen under a turning spinner.
class AsyncSceneLoader : public engine::Behaviour {
    ENGINE_COMPONENT(AsyncSceneLoader)

public:
    AsyncSceneLoader();

    // Each may be a region of a larger atlas picture.
    std::shared_ptr<engine::ui::Sprite> Spinner;
    std::shared_ptr<engine::ui::Sprite> Back;
    std::shared_ptr<engine::ui::Sprite> Bar;

    // The sprites' regions as pictures of their own, made when a load starts.
    std::shared_ptr<engine::ui::Texture> spinner;
    std::shared_ptr<engine::ui::Texture> back;
    std::shared_ptr<engine::ui::Texture> bar;

    // From 0 to 1, the load's progress.
    float progress = 0.0f;
    bool loading = false;
    // The spinner's turn, in degrees.
    float angle = 0.0f;

    void LoadScene(std::string scene);

    void OnGui() override;

private:
    static std::shared_ptr<engine::ui::Texture> PictureOf(const std::shared_ptr<engine::ui::Sprite>& sprite);
    engine::Routine LoadInBackground(std::string scene);
    void RotateSpinner();
    void DrawBar() const;
    void DrawSpinner() const;
};
