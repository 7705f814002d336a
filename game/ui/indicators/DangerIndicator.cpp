/*
 * Pulses a warning image's alpha while a message is shown. Awake finds the image on Panel and
 * starts hidden, Activate restarts the pulse, and Update swings a timer between 0 and OnePulseTime
 * and maps it linearly to alpha.
 */
#include "game/ui/indicators/DangerIndicator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace Game::UI {

using engine::Ref;

Ref<DangerIndicator> DangerIndicator::instance;
const engine::StaticResetRegistrar DangerIndicator::s_reset{&DangerIndicator::ResetStatics};

void DangerIndicator::ResetStatics() {
    instance = nullptr;
}

DangerIndicator* DangerIndicator::Instance() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<DangerIndicator>();
    return instance.Get();
}

void DangerIndicator::Awake() {
    if (!instance)
        instance = Ref<DangerIndicator>(this);
    image = Panel ? Panel->GetComponent<engine::ui::Image>() : Ref<engine::ui::Image>();
    if (!image)
        engine::Log::Error("Set panel for danger indicator and check that panel have component 'Image'");
    // Deactivate returns early unless active, so the flag is raised first to make it hide the
    // panel.
    isActive = true;
    Deactivate();
}

void DangerIndicator::OnDestroy() {
    if (instance == Ref<DangerIndicator>(this))
        instance = nullptr;
}

void DangerIndicator::Activate(const std::string& message) {
    if (isActive)
        return;
    if (Text)
        Text->SetText(message);
    if (Panel)
        Panel->SetActive(true);
    isActive = true;
    timer = 0.0f;
    increase = true;
}

void DangerIndicator::Deactivate() {
    if (!isActive)
        return;
    if (Panel)
        Panel->SetActive(false);
    isActive = false;
}

void DangerIndicator::Update() {
    if (!isActive)
        return;
    timer += increase ? engine::Time::deltaTime() : -engine::Time::deltaTime();
    // With OnePulseTime 1, a step of 0.05 from 0.98 gives 1.03, which is clamped to 1 and turns
    // the pulse downward.
    if (timer < 0.0f) {
        timer = 0.0f;
        increase = true;
    } else if (timer > OnePulseTime) {
        timer = OnePulseTime;
        increase = false;
    }
    // Also keeps the division below from a zero OnePulseTime.
    if (!image || OnePulseTime <= 0.0f)
        return;
    engine::Color color = image->color();
    color.a = MinAlpha + timer / OnePulseTime * (MaxAlpha - MinAlpha);
    image->SetColor(color);
}

}  // namespace Game::UI
