/*
 * A load request prepares the three pictures, starts the repeating spinner step and starts a
 * routine that waits, begins the load and copies its progress into a field once a frame. OnGui
 * reads that progress and the spinner's angle, and draws nothing while the loading flag is false.
 * LoadScene raises the flag and the routine lowers it when the operation is done.
 */
#include "game/core/scenes/AsyncSceneLoader.h"

#include <utility>

#include "engine/core/Rect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Gui.h"

using engine::Rect;
using engine::Screen;
using engine::ui::Gui;

namespace {
// The spinner starts turning this long after the load is asked for, then turns a step at a time.
constexpr float kSpinnerDelay = 0.5f;
constexpr float kSpinnerInterval = 0.1f;
constexpr float kSpinnerStep = 5.0f;
// The background load begins this long after it is asked for.
constexpr float kLoadDelay = 0.5f;
}  // namespace

AsyncSceneLoader::AsyncSceneLoader() {
    // LoadScene schedules the step by this name, so the two strings must match.
    RegisterOperation("RotateSpinner", &AsyncSceneLoader::RotateSpinner);
}

void AsyncSceneLoader::LoadScene(std::string scene) {
    loading = true;
    spinner = PictureOf(Spinner);
    back = PictureOf(Back);
    bar = PictureOf(Bar);
    InvokeRepeating("RotateSpinner", kSpinnerDelay, kSpinnerInterval);
    StartRoutine(LoadInBackground(std::move(scene)));
}

void AsyncSceneLoader::OnGui() {
    if (!loading)
        return;
    DrawBar();
    DrawSpinner();
}

std::shared_ptr<engine::ui::Texture> AsyncSceneLoader::PictureOf(
    const std::shared_ptr<engine::ui::Sprite>& sprite) {
    if (!sprite || !sprite->texture())
        return nullptr;
    return sprite->texture()->Crop(sprite->rect());
}

engine::Routine AsyncSceneLoader::LoadInBackground(std::string scene) {
    co_await engine::WaitForSeconds(kLoadDelay);
    const auto operation = engine::SceneManager::LoadSceneAsync(scene);
    while (!operation->isDone()) {
        progress = operation->progress();
        co_await engine::NextFrame{};
    }
    loading = false;
}

void AsyncSceneLoader::RotateSpinner() {
    // Five degrees every 0.1 seconds make 50 degrees a second, so a full turn takes 7.2 seconds.
    angle -= kSpinnerStep;
}

void AsyncSceneLoader::DrawBar() const {
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    Gui::BeginGroup(Rect(0.0f, 0.0f, width, height));
    Gui::DrawTexture(Rect(0.1f * width, 0.8f * height, 0.8f * width, 0.05f * height), back);
    // The fill shares the track's left edge: on a screen 1000 wide, progress 0.5 covers 100 to 500
    // of the track's 100 to 900.
    Gui::DrawTexture(Rect(0.1f * width, 0.8f * height, progress * 0.8f * width, 0.05f * height), bar);
    Gui::EndGroup();
}

void AsyncSceneLoader::DrawSpinner() const {
    // Unlike the bar, the spinner's square is laid out in whole pixels.
    const int width = Screen::width();
    const int side = width / 10;
    // Integer division drops fractions: a width of 1015 gives a side of 101 and x = 507 - 50 =
    // 457.
    const int x = width / 2 - width / 20;
    const int y = Screen::height() / 6;
    const Rect square(static_cast<float>(x), static_cast<float>(y), static_cast<float>(side),
                      static_cast<float>(side));
    // The rotation changes the matrix that later drawing uses too, so the earlier one is put back
    // afterwards.
    const engine::ui::GuiMatrix unturned = Gui::matrix();
    Gui::RotateAroundPivot(angle, square.center());
    Gui::DrawTexture(square, spinner);
    Gui::SetMatrix(unturned);
}
