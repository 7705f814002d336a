#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
struct RoutineState;

// A routine: a C++20 coroutine that a behaviour starts with StartRoutine and that waits across frames.
// Write it as a member function taking its arguments by value; it runs at once up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it as a sub-routine: the caller resumes in the pass in which it ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

// A started routine, to stop it or wait for it. It does not keep the routine alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    uint64_t id() const { return m_id; }
    bool IsRunning() const;
    explicit operator bool() const { return m_id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}

private:
    uint64_t m_id = 0;
};

namespace detail {
enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame, Condition, Routine, Operation };
void SuspendOn(Routine::Handle awaiting, WaitKind kind, double until = 0.0, std::function<bool()> condition = {});
}  // namespace detail

// Resumes in the next frame's routine pass, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled time have passed since the wait began.
struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of real time have passed; a paused game does not stop it.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::FixedUpdate); }
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Resumes in the first routine pass in which the condition holds (checked from the next frame on).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::Condition, 0.0, condition); }
    void await_resume() const noexcept {}
};

// Resumes in the first routine pass in which the condition no longer holds.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, detail::WaitKind::Condition, 0.0, [c = condition] { return !c(); });
    }
    void await_resume() const noexcept {}
};

// Waiting for an asynchronous operation (a scene load) resumes once it is done.
struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
OperationAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& operation);

}  // namespace engine
