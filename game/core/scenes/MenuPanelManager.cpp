/*
 * Tracks the current panel's animator and changes panels by deactivating the old object before
 * activating the new one. OpenPanel and SwitchPanel both go through CloseCurrentPanel, then record
 * the new panel, play the click and log. They differ in the animator flag they set and in what a
 * request for the current panel does.
 */
#include "game/core/scenes/MenuPanelManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/core/save/BaseProfile.h"

using engine::Ref;
using engine::anim::Animator;

void MenuPanelManager::Start() {
    // A panel opened before Start stays; FirstOpen is only the fallback.
    if (FirstOpen && !_currentPanelAnimator)
        OpenPanel(FirstOpen);
    LogCurrentPanel();
}

void MenuPanelManager::OpenPanel(const Ref<Animator>& panel) {
    if (panel == _currentPanelAnimator)
        return;
    CloseCurrentPanel();
    // Activation comes first because SetOpen skips an animator that is not initialized, and a
    // panel shown for the first time would miss its flag.
    panel->gameObject().SetActive(true);
    SetOpen(*panel, true);
    _currentPanelAnimator = panel;
    PlayClick();
    LogCurrentPanel();
}

void MenuPanelManager::SwitchPanel(const Ref<Animator>& panel) {
    // Switching to panel A twice shows A, then FirstOpen. When FirstOpen is itself current, it is
    // closed and shown again.
    if (panel == _currentPanelAnimator) {
        CloseCurrentPanel();
        FirstOpen->gameObject().SetActive(true);
        SetOpen(*FirstOpen, false);
        _currentPanelAnimator = FirstOpen;
    } else {
        CloseCurrentPanel();
        SetOpen(*panel, false);
        panel->gameObject().SetActive(true);
        _currentPanelAnimator = panel;
    }
    PlayClick();
    LogCurrentPanel();
}

void MenuPanelManager::ResetSaves() {
    BaseProfile::ClearBaseProfileWithoutSystemSettingsAndXP();
}

void MenuPanelManager::HardResetSaves() {
    BaseProfile::ClearBaseProfileWithoutSystemSettingsWithAchivs();
}

void MenuPanelManager::ExitApplication() {
    engine::Application::Quit();
}

void MenuPanelManager::SetOpen(Animator& panel, bool open) {
    // An animator is ready once its object has been active.
    if (panel.isInitialized())
        panel.SetBool(AnimKey, open);
}

void MenuPanelManager::CloseCurrentPanel() {
    if (!_currentPanelAnimator)
        return;
    SetOpen(*_currentPanelAnimator, false);
    _currentPanelAnimator->gameObject().SetActive(false);
}

void MenuPanelManager::PlayClick() const {
    const Ref<engine::audio::AudioSource> click = GetComponent<engine::audio::AudioSource>();
    // The sound is optional: with no audio source, or a disabled one, panels change silently.
    if (click && click->isActiveAndEnabled())
        click->Play();
}

void MenuPanelManager::LogCurrentPanel() const {
    const std::string_view name =
        _currentPanelAnimator ? std::string_view(_currentPanelAnimator->name()) : "none";
    engine::Log::Debug("Current panel: " + std::string(name));
}
