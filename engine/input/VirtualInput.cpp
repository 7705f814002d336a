/*
 * Passes calls on virtual axes and buttons to the registry of the input module. Calls that store
 * something go through Writer, which starts the module if need be, while reads go through Reader
 * and answer 0 or false when no module runs. Removal also only looks for a running module. The
 * methods of an axis handle come back through the same static functions, so both routes end in the
 * registry's check of who holds the name.
 */
#include "engine/input/VirtualInput.h"

#include "engine/input/InputModule.h"
#include "engine/input/VirtualRegistry.h"

namespace engine::input {
namespace {

// Reads answer "nothing" without a running input module; writes start one.
const VirtualRegistry* Reader() {
    // The module is looked up on each read and not kept, so one that starts or goes away between
    // two reads is noticed.
    const InputModule* module = InputModule::Find();
    return module != nullptr ? &module->registry() : nullptr;
}

VirtualRegistry& Writer() { return InputModule::Instance().registry(); }

}  // namespace

bool VirtualAxis::isRegistered() const {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr && registry->IsHolder(*this);
}

// A refused handle takes this route too: the registry stores the value in the handle, where
// GetValue finds it, and leaves the name's entry alone.
void VirtualAxis::Update(float value) { VirtualInput::SetAxis(*this, value); }

void VirtualAxis::Remove() { VirtualInput::RemoveAxis(*this); }

VirtualAxis VirtualInput::RegisterAxis(std::string name) { return Writer().RegisterAxis(std::move(name)); }

bool VirtualInput::AxisExists(std::string_view name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr && registry->AxisExists(name);
}

void VirtualInput::SetAxis(VirtualAxis& axis, float value) { Writer().SetAxis(axis, value); }

void VirtualInput::RemoveAxis(VirtualAxis& axis) {
    // With no module running there is no entry to free, so removal does not start one.
    if (InputModule* module = InputModule::Find()) {
        module->registry().RemoveAxis(axis);
    }
}

void VirtualInput::SetDeviceAxis(std::string_view name, float value) { Writer().SetDeviceAxis(name, value); }

void VirtualInput::SetButtonDown(std::string_view name) { Writer().SetButtonDown(name); }

void VirtualInput::SetButtonUp(std::string_view name) { Writer().SetButtonUp(name); }

float VirtualInput::GetAxis(std::string_view name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr ? registry->GetAxis(name) : 0.0f;
}

bool VirtualInput::GetButton(std::string_view name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr && registry->GetButton(name);
}

bool VirtualInput::GetButtonDown(std::string_view name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr && registry->GetButtonDown(name);
}

bool VirtualInput::GetButtonUp(std::string_view name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr && registry->GetButtonUp(name);
}

// Const covers the text only: the lookup may refresh the place remembered inside the name.
float VirtualInput::GetAxis(const VirtualName& name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr ? registry->GetAxis(name) : 0.0f;
}

bool VirtualInput::GetButton(const VirtualName& name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr && registry->GetButton(name);
}

bool VirtualInput::GetButtonDown(const VirtualName& name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr && registry->GetButtonDown(name);
}

bool VirtualInput::GetButtonUp(const VirtualName& name) {
    const VirtualRegistry* registry = Reader();
    return registry != nullptr && registry->GetButtonUp(name);
}

}  // namespace engine::input
