#include "platform/CurlLibrary.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "common/Errors.h"
#include "platform/SharedLibrary.h"

namespace CurlLibrary {
namespace {

const SharedLibrary::Library library{"libcurl.so.4", "NetworkLibraryException", "network library"};

template <typename Function>
void bind(void* handle, Function& target, const char* name) {
    SharedLibrary::Bind(handle, library, target, name);
}

Functions load() {
    void* handle = SharedLibrary::Open(library);
    Functions functions{};
    bind(handle, functions.easy_init, "curl_easy_init");
    bind(handle, functions.easy_setopt, "curl_easy_setopt");
    bind(handle, functions.easy_perform, "curl_easy_perform");
    bind(handle, functions.easy_getinfo, "curl_easy_getinfo");
    bind(handle, functions.easy_strerror, "curl_easy_strerror");
    bind(handle, functions.easy_cleanup, "curl_easy_cleanup");
    bind(handle, functions.multi_init, "curl_multi_init");
    bind(handle, functions.multi_add_handle, "curl_multi_add_handle");
    bind(handle, functions.multi_remove_handle, "curl_multi_remove_handle");
    bind(handle, functions.multi_perform, "curl_multi_perform");
    bind(handle, functions.multi_info_read, "curl_multi_info_read");
    bind(handle, functions.multi_timeout, "curl_multi_timeout");
    bind(handle, functions.multi_poll, "curl_multi_poll");
    bind(handle, functions.multi_cleanup, "curl_multi_cleanup");
    using GlobalInit = decltype(&::curl_global_init);
    GlobalInit globalInit = nullptr;
    bind(handle, globalInit, "curl_global_init");
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) SharedLibrary::FailToLoad(library, "curl_global_init");
    return functions;
}

// Loaded once: a load that throws leaves the flag unset, so the next caller
// tries again; callers meanwhile wait for the one loading.
std::once_flag loaded;
Functions functions{};

void loadOnce() {
    std::call_once(loaded, [] { functions = load(); });
}

// The background loader; joined at the latest when this holder goes (a
// joinable thread left behind would abort the process).
struct LoaderHolder {
    std::thread thread;
    ~LoaderHolder() {
        if (thread.joinable()) thread.join();
    }
};

std::atomic<bool> backgroundRunning = false;

std::thread& backgroundLoader() {
    static LoaderHolder holder;
    return holder.thread;
}

}  // namespace

const Functions& Get() {
    loadOnce();
    return functions;
}

void LoadInBackground() {
    std::thread& loader = backgroundLoader();
    if (loader.joinable()) return;
    backgroundRunning = true;
    loader = std::thread([] {
        try {
            loadOnce();
        } catch (...) {
            // The first transfer loads again and reports the failure where it can be shown.
        }
        backgroundRunning = false;
    });
}

bool BackgroundLoadRunning() { return backgroundRunning; }

void CheckSetting(CURLcode code) {
    if (code != CURLE_OK)
        throw RuntimeException("NetworkLibraryException",
                               std::string("The network library refused a setting (") + Get().easy_strerror(code) + ").");
}

}  // namespace CurlLibrary
