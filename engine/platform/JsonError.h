#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

// Every failure of the JSON layer: using a value as the wrong kind, a bad registration, a value that
// cannot be written.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that is not JSON. Line and column are 1-based and count bytes; an empty text has the message "No input".
class JsonParseError : public JsonError {
public:
    JsonParseError(const std::string& message, size_t line, size_t column)
        : JsonError(message), line_(line), column_(column) {}

    size_t line() const { return line_; }
    size_t column() const { return column_; }

private:
    size_t line_;
    size_t column_;
};

// A document that is JSON but does not describe a value of the asked kind: an unknown type name, a member
// of the wrong kind, an unresolved reference.
class JsonTypeError : public JsonError {
public:
    using JsonError::JsonError;
};

}  // namespace engine
