#include "game/core/save/SaveTransaction.h"

#include "engine/core/StaticReset.h"
#include "engine/platform/Preferences.h"
#include "game/core/save/BaseProfile.h"

namespace {

int& Depth() {
    static int depth = 0;
    return depth;
}

const engine::StaticResetRegistrar resetDepth{[] { Depth() = 0; }};

}  // namespace

SaveTransaction::SaveTransaction() { ++Depth(); }

SaveTransaction::~SaveTransaction() {
    // Without a store there is nothing to save; a store that fails keeps the values pending, as any store does.
    if (--Depth() == 0 && engine::Preferences::IsOpen()) BaseProfile::SaveOrKeepPending();
}

bool SaveTransaction::Open() { return Depth() > 0; }
