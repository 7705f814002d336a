#pragma once

namespace game_test {

// Every test fails on an exception the engine caught and logged (a component's routine, a listener or a
// routine of the scheduler that threw): the engine carries on after one, so only the log would show it.
// A test that throws on purpose holds one of these for as long as it expects them.
class ExpectLoggedExceptions {
public:
    ExpectLoggedExceptions();
    ~ExpectLoggedExceptions();
    ExpectLoggedExceptions(const ExpectLoggedExceptions&) = delete;
    ExpectLoggedExceptions& operator=(const ExpectLoggedExceptions&) = delete;

    static bool Expected();
};

}  // namespace game_test
