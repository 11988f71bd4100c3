#pragma once
// BenchServices: the one fake service of a benchmark run. The transport reads
// its service root once, so every benchmark that asks a service shares it;
// the root is set before the first request.

#include <cstdlib>
#include <memory>

#include "fakes/FakeServices.h"

namespace BenchServices {

inline FakeServices::Server& Shared() {
    static std::unique_ptr<FakeServices::Server> server = [] {
        auto started = std::make_unique<FakeServices::Server>("");
        setenv("QUILLWING_SERVICE_ROOT", started->Root().c_str(), 1);
        return started;
    }();
    return *server;
}

}  // namespace BenchServices
