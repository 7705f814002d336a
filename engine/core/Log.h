#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Keeps every entry so that tests can assert on what was logged.
class MemoryLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries.clear(); }

    std::vector<LogEntry> entries;
};

// The engine's log. Entries below the minimum level are dropped; every sink sees the rest.
// The console sink is installed by default and writes warnings and errors to stderr, the rest to stdout;
// it leaves out debug entries in a build without assertions (the release build).
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void SetConsoleEnabled(bool enabled);
    static void SetMinimumLevel(LogLevel level);
    // The console's own floor, above the minimum level; sinks still see every entry the minimum lets by.
    static void SetConsoleMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    // The calling thread's stack as text, one frame a line, for error reports.
    static std::string Backtrace(int skipFrames = 1);
};

}  // namespace engine
