/*
 * Defines the shared marker reference and registers a reset that sets it to null.
 */
#include "game/core/tools/EditorMarkers.h"

#include "engine/core/StaticReset.h"

engine::Ref<VisualiseCheckBox> VisualiseCheckBox::instance;

namespace {

const engine::StaticResetRegistrar s_reset{[] { VisualiseCheckBox::instance = nullptr; }};

}  // namespace
