#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRegistry.h"

namespace engine {

class Behaviour;

// Invoke and InvokeRepeating: named operations of behaviours called on scaled time, after the
// frame's routines. They run whatever the behaviour's state, and end when it is destroyed.
class DelayedCalls {
public:
    DelayedCalls();
    ~DelayedCalls();
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    static DelayedCalls& Instance();

    void Add(Behaviour& owner, std::string_view operation, double due, float repeatRate);
    void Cancel(const Behaviour& owner);
    void Cancel(const Behaviour& owner, std::string_view operation);
    bool IsPending(const Behaviour& owner) const;
    bool IsPending(const Behaviour& owner, std::string_view operation) const;

    // Runs every call that is due at `now`; a repeating call runs at most once a frame.
    void Run(double now);

private:
    struct Call {
        ObjectId owner;
        std::string operation;
        double due;
        float repeatRate;  // <= 0: once
        uint64_t serial;
        bool cancelled;
    };
    std::vector<Call> m_calls;
    uint64_t m_nextSerial = 1;
};

}  // namespace engine
