#include "game/weapons/combos/CloakResetter.h"

#include "engine/core/Log.h"

void CloakResetter::Start() {
    if (!cloak)
        cloak = GetComponent<engine::render::Cloth>();
}

void CloakResetter::OnEnable() {
    // The first enabling comes before the start step: the cloth is looked for then already.
    if (!cloak)
        cloak = GetComponent<engine::render::Cloth>();
    if (!cloak)
        return;
    cloak->SetEnabled(false);
    reseted = false;
    framesToWait = Frames;
}

void CloakResetter::Update() {
    if (reseted)
        return;
    if (framesToWait > 0) {
        --framesToWait;
        return;
    }
    if (cloak)
        cloak->SetEnabled(true);
    reseted = true;
    if (DebugLog)
        engine::Log::Debug("Cloak reseted");
}
