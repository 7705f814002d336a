/*
 * Shows the object at full opacity and fades it to nothing over the clamped time, then switches it
 * off. Showing it again drops the running fade and starts over.
 */
#include "game/ui/screen/FadeOutText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace {

constexpr float kLongestFade = 10.0f;

}  // namespace

void FadeOutText::ShowText() {
    gameObject().SetActive(true);
    StopAllRoutines();
    StartRoutine(FadeOut(std::clamp(DefaultExtinctionTime, 0.0f, kLongestFade)));
}

bool FadeOutText::IsShown() const {
    return gameObject().activeInHierarchy();
}

engine::Routine FadeOutText::FadeOut(float seconds) {
    engine::Ref<engine::ui::CanvasGroup> group = GetComponent<engine::ui::CanvasGroup>();
    if (!group)
        group = gameObject().AddComponent<engine::ui::CanvasGroup>();
    // A 2 second fade stands at alpha 0.75 after 0.5 seconds. At zero seconds the body is skipped,
    // so nothing divides by zero.
    for (float elapsed = 0.0f; elapsed < seconds; elapsed += engine::Time::deltaTime()) {
        group->SetAlpha(1.0f - elapsed / seconds);
        co_await engine::NextFrame{};
    }
    group->SetAlpha(0.0f);
    gameObject().SetActive(false);
}
