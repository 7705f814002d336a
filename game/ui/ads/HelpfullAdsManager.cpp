/*
 * Keeps the first manager that wakes as the shared instance and declines each help offer by
 * calling the callback synchronously, before OfferAssistance returns.
 */
#include "game/ui/ads/HelpfullAdsManager.h"

namespace Game::UI {

engine::Ref<HelpfullAdsManager> HelpfullAdsManager::instance;
const engine::StaticResetRegistrar HelpfullAdsManager::s_reset{&HelpfullAdsManager::ResetStatics};

void HelpfullAdsManager::ResetStatics() {
    instance = nullptr;
}

HelpfullAdsManager* HelpfullAdsManager::Instance() {
    return instance ? &*instance : nullptr;
}

void HelpfullAdsManager::Awake() {
    if (!instance)
        instance = engine::Ref<HelpfullAdsManager>(this);
}

void HelpfullAdsManager::OnDestroy() {
    // A duplicate that never registered must not clear the slot when it is destroyed.
    if (instance.Get() == this)
        instance = nullptr;
}

void HelpfullAdsManager::OfferAssistance(HelpfullAdsType /*helpType*/, const HelpCallback& helpCallback) {
    if (helpCallback)
        helpCallback(false);
}

}  // namespace Game::UI
