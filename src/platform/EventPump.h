#pragma once
// EventPump: the program's one event loop. Asynchronous web transfers run on a
// single libcurl multi handle, and their completions run only inside DoEvents,
// on the program's one thread.

#include <curl/curl.h>

#include <functional>

namespace EventPump {

// Runs when a transfer ends, with libcurl's result for it.
using Completion = std::function<void(CURLcode result)>;

// Starts a configured easy handle on the one multi handle; done runs later,
// inside DoEvents. The caller keeps owning the handle. False, and done never
// runs, when the multi handle refuses it.
bool Start(CURL* easy, Completion done);

// Takes a transfer off the multi handle; its completion never runs. Safe for a
// handle that was never started or has already ended.
void Stop(CURL* easy);

// Runs transfers for up to the given number of milliseconds; returns early
// once completions of ended transfers have run, and at once when nothing is in flight.
void DoEvents(int milliseconds);

// Transfers started and not yet ended or stopped.
int Active();

}  // namespace EventPump
