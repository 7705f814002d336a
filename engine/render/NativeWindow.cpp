/*
 * Finds the render module anew on each call and passes on its window's raw handles, giving null
 * when module or window is absent.
 */
#include "engine/render/NativeWindow.h"

#include "engine/render/RenderModule.h"

namespace engine::render {

SDL_Window* NativeWindow() {
    const RenderModule* module = RenderModule::Find();
    return module && module->hasWindow() ? module->window()->nativeHandle() : nullptr;
}

void* NativeGlContext() {
    const RenderModule* module = RenderModule::Find();
    return module && module->window() ? module->window()->nativeContext() : nullptr;
}

}  // namespace engine::render
