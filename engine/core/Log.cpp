/*
 * Filters log messages by level and hands them to the console and to registered sinks. All
 * settings live in one LogState behind a mutex; a write copies what it needs under that lock, then
 * prints and calls the sinks on the caller's thread. The console is a flag with its own level
 * floor, not an entry in the sink list, so it prints only what passes both floors. A static reset
 * drops the sinks and restores the defaults.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/core/StaticReset.h"

namespace engine {
namespace {

// A player's terminal shows no developer chatter; a build with assertions shows everything.
#ifdef NDEBUG
constexpr LogLevel kConsoleDefaultMinimum = LogLevel::Info;
#else
constexpr LogLevel kConsoleDefaultMinimum = LogLevel::Debug;
#endif

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool console = true;
    LogLevel minimum = LogLevel::Debug;
    LogLevel consoleMinimum = kConsoleDefaultMinimum;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void ResetLog() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
    state.console = true;
    state.minimum = LogLevel::Debug;
    state.consoleMinimum = kConsoleDefaultMinimum;
}

StaticResetRegistrar resetLog{&ResetLog};

}  // namespace

bool MemoryLogSink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

bool MemoryLogSink::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

size_t MemoryLogSink::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Sinks may log themselves (a test sink forwarding to another), so they run outside the lock.
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool console = false;
    {
        std::lock_guard lock(state.mutex);
        if (level < state.minimum) {
            return;
        }
        // Copying the shared pointers keeps each sink alive for this call even if another thread
        // removes it meanwhile; such a sink can still get this entry after RemoveSink returns.
        sinks = state.sinks;
        console = state.console && level >= state.consoleMinimum;
    }
    const LogEntry entry{level, std::string(message)};
    if (console) {
        FILE* out = level >= LogLevel::Warning ? stderr : stdout;
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    for (const auto& sink : sinks) {
        sink->Write(entry);
    }
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    // Removes every occurrence, so a sink added twice is gone after one call.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::SetConsoleMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleMinimum = level;
}

LogLevel Log::MinimumLevel() {
    std::lock_guard lock(State().mutex);
    return State().minimum;
}

std::string Log::Backtrace(int skipFrames) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    // Frame 0 is normally this function, so the default skip of 1 starts the text at its caller.
    for (int i = std::max(skipFrames, 0); i < count; ++i) {
        text += "  at ";
        text += symbols ? symbols[i] : "?";
        text += '\n';
    }
    // backtrace_symbols returns the array and its strings in one allocated block, so one free
    // releases it all; freeing null does nothing.
    std::free(symbols);
    return text;
}

}  // namespace engine
