/*
 * Keeps a flat list of pending calls, each tied to its owner by id and not by pointer, so a
 * destroyed owner shows when the id no longer resolves. Add appends, Cancel only marks, and Run
 * does the erasing: it drops dead entries, collects the due ones, calls them in order and sweeps
 * again. The single instance must be constructed before Instance() is used.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
DelayedCalls* g_calls = nullptr;
}

DelayedCalls::DelayedCalls() {
    assert(g_calls == nullptr);
    g_calls = this;
}

DelayedCalls::~DelayedCalls() { g_calls = nullptr; }

DelayedCalls& DelayedCalls::Instance() {
    assert(g_calls != nullptr);
    return *g_calls;
}

void DelayedCalls::Add(Behaviour& owner, std::string_view operation, double due, float repeatRate) {
    m_calls.push_back(Call{owner.id(), std::string(operation), due, repeatRate, m_nextSerial++, false});
}

// Marked calls stay in the list until the next sweep in Run, but IsPending ignores them at once.
void DelayedCalls::Cancel(const Behaviour& owner) {
    for (Call& call : m_calls) {
        if (call.owner == owner.id()) {
            call.cancelled = true;
        }
    }
}

void DelayedCalls::Cancel(const Behaviour& owner, std::string_view operation) {
    for (Call& call : m_calls) {
        if (call.owner == owner.id() && call.operation == operation) {
            call.cancelled = true;
        }
    }
}

bool DelayedCalls::IsPending(const Behaviour& owner) const {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == owner.id(); });
}

bool DelayedCalls::IsPending(const Behaviour& owner, std::string_view operation) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner.id() && c.operation == operation;
    });
}

void DelayedCalls::Run(double now) {
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled || ObjectRegistry::Resolve(c.owner) == nullptr; });
    // Earlier deadlines first; calls made for the same moment run in the order they were made.
    std::vector<std::pair<double, uint64_t>> due;
    // Collected before anything runs, so an operation that invokes itself again with delay 0 waits
    // for the next Run instead of looping here.
    for (const Call& call : m_calls) {
        if (call.due <= now) {
            due.emplace_back(call.due, call.serial);
        }
    }
    std::sort(due.begin(), due.end());
    for (const auto& [deadline, serial] : due) {
        // Looked up again each time: a call may add or cancel others.
        const auto it = std::find_if(m_calls.begin(), m_calls.end(), [wanted = serial](const Call& c) { return c.serial == wanted; });
        // An operation run earlier in this pass may have cancelled this one.
        if (it == m_calls.end() || it->cancelled) {
            continue;
        }
        auto* owner = dynamic_cast<Behaviour*>(ObjectRegistry::Resolve(it->owner));
        if (owner == nullptr) {
            it->cancelled = true;
            continue;
        }
        // Copied because the operation may add calls, which can reallocate m_calls and leave `it`
        // dangling.
        const std::string operation = it->operation;
        if (it->repeatRate > 0.0f) {
            // Counted from the old deadline, not from now, so late frames cause no drift: due 1.0
            // at rate 0.5, run at 1.2, is next due at 1.5. After a long frame it may still be
            // overdue and runs again in the next Run.
            it->due += it->repeatRate;
        } else {
            // Marked before the call, so inside the operation IsInvoking no longer counts this
            // entry, and a new Invoke there adds a fresh one.
            it->cancelled = true;
        }
        World::SafeCall(*owner, "a delayed call", [&] {
            if (!owner->CallOperation(operation)) {
                Log::Error("Trying to invoke " + std::string(owner->GetTypeName()) + "." + operation +
                           ", which it does not offer.");
            }
        });
    }
    // Removes the single calls that ran and whatever the operations cancelled.
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
