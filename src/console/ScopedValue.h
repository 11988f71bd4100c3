#pragma once
// ScopedValue: gives a shared flag or value its setting for one stretch of a
// command and puts the earlier value back however the stretch is left (return,
// fault or cancel), so no handler has to remember to lower it.

#include <type_traits>
#include <utility>

template <typename T>
class ScopedValue {
public:
    // Keeps the present value, to be put back at the end of the scope.
    explicit ScopedValue(T& target) : target(target), saved(target) {}
    // Sets the value for the scope.
    ScopedValue(T& target, std::type_identity_t<T> value) : target(target), saved(std::exchange(target, std::move(value))) {}
    ~ScopedValue() { target = std::move(saved); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target;
    T saved;
};
