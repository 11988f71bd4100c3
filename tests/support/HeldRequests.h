#pragma once
// HeldRequests: the fake services hold the requests of some addresses until
// every one of them has arrived, so a test sees whether the program had them
// in flight together. Asked one after another, the first is let go only by
// the fail-safe, and Together says so instead of the test waiting forever. A
// test whose program gives up a request sooner than the fail-safe's 10 s
// shortens it below that limit, so that a request asked only once another
// was given up never counts as in flight with it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"

class HeldRequests {
public:
    HeldRequests(FakeServices::Server& server, const std::vector<std::string>& addresses,
                 std::chrono::milliseconds failSafe = std::chrono::seconds(10))
        : server(server), failSafe(failSafe) {
        for (const std::string& address : addresses) keys.insert(FakeServices::MatchKey(address));
        server.OnRequest([this](const std::string& target) { hold(target); });
    }
    ~HeldRequests() { server.OnRequest(nullptr); }
    HeldRequests(const HeldRequests&) = delete;
    HeldRequests& operator=(const HeldRequests&) = delete;

    // Every address arrived while the ones before it were still held.
    bool Together() const {
        std::lock_guard<std::mutex> lock(mutex);
        return !missed && arrived == keys;
    }

private:
    FakeServices::Server& server;
    std::chrono::milliseconds failSafe;
    std::set<std::string> keys;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::set<std::string> arrived;
    bool missed = false;

    void hold(const std::string& target) {
        const std::string key = FakeServices::MatchKey(target);
        std::unique_lock<std::mutex> lock(mutex);
        if (!keys.contains(key)) return;
        arrived.insert(key);
        changed.notify_all();
        // The fail-safe only: requests asked together arrive within moments.
        if (!changed.wait_for(lock, failSafe, [this] { return arrived == keys; })) missed = true;
    }
};
