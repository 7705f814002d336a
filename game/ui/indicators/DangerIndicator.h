#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::UI {

// The pulsing danger warning of the game screen: one message at a time, until it is deactivated.
class DangerIndicator : public engine::Behaviour {
    ENGINE_COMPONENT(DangerIndicator)

public:
    // Holds the image that pulses.
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> Text;
    // Seconds from the faintest to the strongest.
    float OnePulseTime = 1.0f;
    float MaxAlpha = 1.0f;
    float MinAlpha = 0.0f;

    // The registered indicator, else the one in the scene (then kept); null when there is none.
    static DangerIndicator* Instance();

    bool IsActive() const { return isActive; }
    // A warning already shown keeps its message.
    void Activate(const std::string& message);
    void Deactivate();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    static void ResetStatics();

    static engine::Ref<DangerIndicator> instance;
    static const engine::StaticResetRegistrar s_reset;

    engine::Ref<engine::ui::Image> image;
    bool isActive = false;
    bool increase = true;
    float timer = 0.0f;
};

}  // namespace Game::UI
