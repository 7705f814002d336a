/*
 * Registers a light with the render module on enable and unregisters it on disable if the module
 * can still be found.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderModule.h"

namespace engine::render {

void Light::OnEnable() { RenderModule::Instance().Register(*this); }

void Light::OnDisable() {
    if (RenderModule* module = RenderModule::Find()) {
        module->Unregister(*this);
    }
}

}  // namespace engine::render
