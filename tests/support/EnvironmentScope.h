#pragma once
// EnvironmentScope: environment variables set for one scope, the old values
// put back at its end.

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Sets environment variables for one scope and puts the old values back.
class EnvironmentScope {
public:
    EnvironmentScope(std::initializer_list<std::pair<const char*, const char*>> settings) {
        for (const auto& [name, value] : settings) {
            const char* old = std::getenv(name);
            saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
            if (value != nullptr) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~EnvironmentScope() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->had) setenv(it->name.c_str(), it->value.c_str(), 1);
            else unsetenv(it->name.c_str());
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    struct Saved { std::string name; bool had; std::string value; };
    std::vector<Saved> saved;
};
