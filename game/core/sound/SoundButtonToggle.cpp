/*
 * Keeps a toggle and one volume setting in step both ways: volume events arrive in Show, and
 * ToggleAction writes the toggle's state back to the settings. Start shows the current value
 * itself, since the subscription made in Awake reports only later changes.
 */
#include "game/core/sound/SoundButtonToggle.h"

#include "engine/ui/Toggle.h"

using Game::Managers::SoundManager;

namespace {
// What switching a silent setting back on gives it.
constexpr float kRestoredVolume = 0.5f;
}  // namespace

void SoundButtonToggle::Awake() {
    SoundManager::instance().AddValueChangeByType(
        Type,
        SoundManager::ValueChanged::Bind(engine::Ref<SoundButtonToggle>(this), &SoundButtonToggle::Show));
}

void SoundButtonToggle::Start() {
    Show(SoundManager::instance().GetValueByType(Type));
}

void SoundButtonToggle::Show(float value) const {
    if (const auto toggle = GetComponent<engine::ui::Toggle>())
        toggle->SetIsOn(value > 0.0f);
}

void SoundButtonToggle::ToggleAction(bool isChecked) {
    SoundManager& sound = SoundManager::instance();
    const float current = sound.GetValueByType(Type);
    // Switching on keeps a volume that is already above 0, so 0.7 stays 0.7 and only 0 becomes
    // 0.5.
    const float volume = !isChecked ? 0.0f : current > 0.0f ? current : kRestoredVolume;
    sound.SetValueByType(volume, Type);
    if (!ValueSlider)
        return;
    // The slider moves only when it disagrees with the toggle about being at 0.
    if (!isChecked && ValueSlider->value() > 0.0f)
        ValueSlider->SetValue(0.0f);
    else if (isChecked && ValueSlider->value() == 0.0f)
        ValueSlider->SetValue(volume);
}
