#include "platform/EventPump.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <unordered_map>

#include "platform/CurlLibrary.h"

namespace EventPump {
namespace {

struct MultiDeleter {
    void operator()(CURLM* multi) const { CurlLibrary::Get().multi_cleanup(multi); }
};

CURLM* multiHandle() {
    static std::unique_ptr<CURLM, MultiDeleter> multi(CurlLibrary::Get().multi_init());
    return multi.get();
}

std::unordered_map<CURL*, Completion>& completions() {
    static std::unordered_map<CURL*, Completion> map;
    return map;
}

// Hands every ended transfer to its completion; a completion may stop others.
// True when a completion ran.
bool deliverEnded() {
    bool delivered = false;
    int queued = 0;
    while (CURLMsg* message = CurlLibrary::Get().multi_info_read(multiHandle(), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        auto found = completions().find(easy);
        CurlLibrary::Get().multi_remove_handle(multiHandle(), easy);
        if (found == completions().end()) continue;
        Completion done = std::move(found->second);
        completions().erase(found);
        done(result);
        delivered = true;
    }
    return delivered;
}

}  // namespace

bool Start(CURL* easy, Completion done) {
    CURLM* multi = multiHandle();
    if (multi == nullptr || CurlLibrary::Get().multi_add_handle(multi, easy) != CURLM_OK) return false;
    completions()[easy] = std::move(done);
    return true;
}

void Stop(CURL* easy) {
    auto found = completions().find(easy);
    if (found == completions().end()) return;
    completions().erase(found);
    CurlLibrary::Get().multi_remove_handle(multiHandle(), easy);
}

void DoEvents(int milliseconds) {
    // With nothing in flight there is nothing to run: the main loop calls this
    // after every line and must not wait for nothing.
    if (completions().empty()) return;
    using Steady = std::chrono::steady_clock;
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        int running = 0;
        if (CurlLibrary::Get().multi_perform(multiHandle(), &running) != CURLM_OK) {
            // A broken multi handle moves nothing; the callers' own deadlines
            // end their waits, and this pause keeps them from spinning.
            std::this_thread::sleep_for(deadline - Steady::now());
            return;
        }
        // The waiting loop that called us looks at the results at once.
        if (deliverEnded()) return;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) return;
        // Wakes as soon as a socket is ready, or when libcurl's own timers are due.
        long wanted = -1;
        if (CurlLibrary::Get().multi_timeout(multiHandle(), &wanted) != CURLM_OK) wanted = -1;
        int wait = static_cast<int>(left);
        if (wanted >= 0 && wanted < wait) wait = wanted == 0 ? 1 : static_cast<int>(wanted);
        if (CurlLibrary::Get().multi_poll(multiHandle(), nullptr, 0, wait, nullptr) != CURLM_OK)
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
}

int Active() { return static_cast<int>(completions().size()); }

}  // namespace EventPump
