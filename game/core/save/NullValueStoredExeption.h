#pragma once

#include <stdexcept>

// What BaseProfile::GetValue raises when nothing readable is stored under its key.
class NullValueStoredExeption : public std::runtime_error {
public:
    NullValueStoredExeption() : std::runtime_error("NullValueStoredExeption") {}
};
