/*
 * Checks VirtualRegistry by comparison instead of by single expected values. The first test plays
 * a table of steps into the registry and into PlainAxes, a model simple enough to check by eye,
 * and compares all names and handles after each step. The second plays changes into two registries
 * and compares reads through a remembered VirtualName with reads by plain text. Both tables are
 * ordered histories: a step relies on what the ones before it left behind, so inserting or moving
 * one changes what later ones exercise.
 */
#include "engine/input/VirtualRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::input {
namespace {

// The axes as two plain tables, holders' and devices', read the way the registry is documented to.
struct PlainAxes {
    struct Held {
        int handle;
        float value;
    };
    std::map<std::string, Held> held;
    std::map<std::string, float> device;
    float Get(const std::string& name) const {
        const auto h = held.find(name);
        const auto d = device.find(name);
        const float heldValue = h != held.end() ? h->second.value : 0.0f;
        const float deviceValue = d != device.end() ? d->second : 0.0f;
        // The comparison is strict, so a tie goes to the holder: with 0.5 held and -0.5 from the
        // device, "Zoom" reads 0.5. A missing entry counts as +0, so after the last step, with no
        // holder and a device value of -0, "Zoom" reads +0.
        return std::fabs(deviceValue) > std::fabs(heldValue) ? deviceValue : heldValue;
    }
};

struct Step {
    enum class Op { Register, Set, Remove, Device } op;
    int handle;  // Register makes handle number `handle`; Set and Remove use it.
    std::string name;
    float value = 0.0f;
};

TEST(VirtualRegistry, AxesReadAsTheHoldersAndDevicesTablesOverATableOfSteps) {
    auto log = std::make_shared<MemoryLogSink>();
    Log::SetConsoleEnabled(false);
    Log::AddSink(log);
    using Op = Step::Op;
    // Devices before and after a holder, a refused second holder, a holder that goes while the
    // devices keep writing, a name held again after it was let go, and values that tie in size.
    const std::vector<Step> steps = {
        {Op::Device, 0, "Horizontal", 0.5f},  {Op::Register, 0, "Horizontal"},   {Op::Set, 0, "Horizontal", -0.25f},
        {Op::Set, 0, "Horizontal", -0.75f},   {Op::Register, 1, "Horizontal"},   {Op::Set, 1, "Horizontal", 1.0f},
        {Op::Remove, 1, "Horizontal"},        {Op::Register, 2, "Zoom"},         {Op::Set, 2, "Zoom", 0.5f},
        {Op::Device, 0, "Zoom", -0.5f},       {Op::Device, 0, "Zoom", -0.0f},    {Op::Remove, 0, "Horizontal"},
        {Op::Device, 0, "Horizontal", -0.1f}, {Op::Register, 3, "Horizontal"},   {Op::Set, 3, "Horizontal", 0.05f},
        {Op::Remove, 3, "Horizontal"},        {Op::Remove, 3, "Horizontal"},     {Op::Device, 0, "Vertical", 1.0f},
        {Op::Register, 4, "Vertical"},        {Op::Set, 4, "Vertical", -1.0f},   {Op::Remove, 2, "Zoom"},
    };
    const std::vector<std::string> names = {"Horizontal", "Vertical", "Zoom", "Unused"};
    VirtualRegistry registry;
    PlainAxes plain;
    std::map<int, VirtualAxis> handles;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        switch (step.op) {
            case Op::Register:
                handles[step.handle] = registry.RegisterAxis(step.name);
                // The first holder keeps a taken name, and a new one starts at 0. Step 4 registers
                // "Horizontal" while handle 0 has it, so the model leaves that entry and its -0.75
                // alone.
                if (!plain.held.contains(step.name)) {
                    plain.held[step.name] = {step.handle, 0.0f};
                }
                break;
            case Op::Set: {
                registry.SetAxis(handles[step.handle], step.value);
                const auto h = plain.held.find(step.name);
                // A write counts only from the handle that holds the name. At step 5 the refused
                // handle 1 writes 1.0, and "Horizontal" must still read -0.75.
                if (h != plain.held.end() && h->second.handle == step.handle) {
                    h->second.value = step.value;
                }
                break;
            }
            case Op::Remove: {
                registry.RemoveAxis(handles[step.handle]);
                const auto h = plain.held.find(step.name);
                // The same ownership test makes two removals harmless: handle 1's at step 6, which
                // never held the name, and handle 3's second one at step 16, when the name is
                // already free.
                if (h != plain.held.end() && h->second.handle == step.handle) {
                    plain.held.erase(h);
                }
                break;
            }
            case Op::Device:
                registry.SetDeviceAxis(step.name, step.value);
                plain.device[step.name] = step.value;
                break;
        }
        for (const std::string& name : names) {
            const float expected = plain.Get(name);
            const float read = registry.GetAxis(name);
            // Bit for bit, the sign of a zero included.
            EXPECT_EQ(std::signbit(read), std::signbit(expected)) << "step " << i << " " << name;
            EXPECT_EQ(read, expected) << "step " << i << " " << name;
            // Existence follows holders only. After step 0 "Horizontal" reads 0.5 from its device
            // and still does not exist, because nobody has registered it.
            EXPECT_EQ(registry.AxisExists(name), plain.held.contains(name)) << "step " << i << " " << name;
        }
        // Old handles are asked again after every step, since a name can pass to a new holder.
        // Once handle 3 takes "Horizontal" at step 13, handles 0 and 1 carry the same name but
        // must not count as its holder.
        for (const auto& [handle, axis] : handles) {
            const auto h = plain.held.find(axis.name());
            EXPECT_EQ(registry.IsHolder(axis), h != plain.held.end() && h->second.handle == handle)
                << "step " << i << " handle " << handle;
        }
    }
    Log::RemoveSink(log);
}

// One set of remembered names read from two registries that keep the same names in other places, and
// names that first read nothing and are written later: every read by a VirtualName answers as the
// read by its text.
TEST(VirtualRegistry, NamedReadsAnswerAsReadsByTextInEveryRegistry) {
    struct Change {
        enum class Op { Down, Up, Latch, Device, Register, Set, Remove } op;
        int registry;
        std::string name;
        float value = 0.0f;
    };
    using Op = Change::Op;
    const std::vector<Change> changes = {
        {Op::Down, 0, "Fire"},          {Op::Down, 1, "Jump"},          {Op::Device, 0, "Horizontal", 0.5f},
        {Op::Device, 1, "Vertical", -1.0f}, {Op::Latch, 0, ""},         {Op::Latch, 1, ""},
        {Op::Down, 1, "Fire"},          {Op::Device, 1, "Horizontal", -0.25f}, {Op::Device, 0, "Vertical", 0.75f},
        {Op::Latch, 1, ""},             {Op::Up, 0, "Fire"},            {Op::Down, 0, "Jump"},
        {Op::Register, 0, "Horizontal"}, {Op::Set, 0, "Horizontal", -0.9f}, {Op::Latch, 0, ""},
        {Op::Down, 0, "Late"},          {Op::Up, 1, "Jump"},            {Op::Latch, 0, ""},
        {Op::Latch, 1, ""},             {Op::Remove, 0, "Horizontal"},  {Op::Device, 1, "Late", 0.125f},
        {Op::Latch, 0, ""},             {Op::Latch, 1, ""},
    };
    // Built once, before either registry knows a name, and kept through all changes. "Late"
    // therefore reads nothing until it is written, first as a button in registry 0 and later as an
    // axis in registry 1, and "Unused" is never written.
    std::vector<VirtualName> named;
    const std::vector<std::string> texts = {"Fire", "Jump", "Horizontal", "Vertical", "Late", "Unused"};
    for (const std::string& text : texts) {
        named.emplace_back(text);
    }
    VirtualRegistry registries[2];
    // One handle is enough because only registry 0 registers an axis in this table. A registration
    // in registry 1 would overwrite it, and the later Set and Remove would use the wrong handle.
    VirtualAxis held;
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        VirtualRegistry& registry = registries[change.registry];
        switch (change.op) {
            case Op::Down: registry.SetButtonDown(change.name); break;
            case Op::Up: registry.SetButtonUp(change.name); break;
            case Op::Latch: registry.Latch(); break;
            case Op::Device: registry.SetDeviceAxis(change.name, change.value); break;
            case Op::Register: held = registry.RegisterAxis(change.name); break;
            case Op::Set: registry.SetAxis(held, change.value); break;
            case Op::Remove: registry.RemoveAxis(held); break;
        }
        // Both registries in turn, through the same names, so each name's place is the other one's.
        for (int turn = 0; turn < 4; ++turn) {
            // Turns go 0, 1, 0, 1, so from the second turn on each name was last used with the
            // other registry. The registries met their names in different orders, "Fire" first in
            // one and "Jump" first in the other, so a place remembered from one would give a wrong
            // answer in the other.
            const VirtualRegistry& read = registries[turn % 2];
            for (size_t n = 0; n < named.size(); ++n) {
                const std::string& text = texts[n];
                const std::string where = "change " + std::to_string(i) + " registry " +
                                          std::to_string(turn % 2) + " " + text;
                const float axis = read.GetAxis(named[n]);
                EXPECT_EQ(axis, read.GetAxis(text)) << where;
                // Equality treats +0 and -0 as the same value, so the sign is compared separately.
                EXPECT_EQ(std::signbit(axis), std::signbit(read.GetAxis(text))) << where;
                EXPECT_EQ(read.GetButton(named[n]), read.GetButton(text)) << where;
                EXPECT_EQ(read.GetButtonDown(named[n]), read.GetButtonDown(text)) << where;
                EXPECT_EQ(read.GetButtonUp(named[n]), read.GetButtonUp(text)) << where;
            }
        }
    }
}

}  // namespace
}  // namespace engine::input
