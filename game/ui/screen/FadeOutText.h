#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// A message that shows at full opacity and fades out. It fades its own object through a canvas group,
// which it adds when the object has none.
class FadeOutText : public engine::Behaviour {
    ENGINE_COMPONENT(FadeOutText)

public:
    // Seconds the fade takes; read clamped to 0..10.
    float DefaultExtinctionTime = 2.0f;

    void ShowText();
    bool IsShown() const;

private:
    engine::Routine FadeOut(float seconds);
};
