#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "game/ui/ads/HelpfullAdsType.h"

namespace Game::UI {

// Offers the player help in exchange for watching a rewarded video. Without an offer panel and a video
// player every offer is declined at once.
class HelpfullAdsManager : public engine::Behaviour {
    ENGINE_COMPONENT(HelpfullAdsManager)

public:
    using HelpCallback = std::function<void(bool granted)>;

    // None in a scene without one.
    static HelpfullAdsManager* Instance();

    // Seconds between two help offers.
    float HelpTimerLength = 60.0f;

    // Moves the last offer back by HelpTimerLength; the stand-in keeps no offer time.
    virtual void DecraseLastofferTime() {}

    // Calls the callback, when given, with whether the help was granted.
    virtual void OfferAssistance(HelpfullAdsType helpType, const HelpCallback& helpCallback);

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<HelpfullAdsManager> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::UI
