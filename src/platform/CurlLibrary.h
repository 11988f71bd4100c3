#pragma once
// CurlLibrary: the transfer library, loaded in the background once the first
// prompt is shown (or by the first transfer, whichever comes first). Starting
// the program then does not wait for mapping libcurl and the thirty libraries
// it brings along, and neither does the first command that goes on line.

#include <curl/curl.h>

namespace CurlLibrary {

// The libcurl functions the program calls, with libcurl's own signatures.
struct Functions {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_timeout) multi_timeout;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};

// The loaded and initialised library; loads it on the first call, or waits
// for the background load to end. Throws RuntimeException when it cannot be
// loaded (a broken installation).
const Functions& Get();

// Throws NetworkLibraryException when libcurl refused an option: a fault of
// the installation, not of the service.
void CheckSetting(CURLcode code);

// Sets one option of a connection, through CheckSetting.
template <typename Value>
void SetOption(CURL* easy, CURLoption option, Value value) {
    CheckSetting(Get().easy_setopt(easy, option, value));
}

// Starts loading the library on a thread of its own, which does nothing else;
// later calls do nothing. A failure there is left for Get to meet again.
void LoadInBackground();

// Whether the background load has started and not yet ended. The program
// then ends without its exit handlers (see main), which must not meet the
// library half loaded, rather than wait for a load it no longer needs.
bool BackgroundLoadRunning();

}  // namespace CurlLibrary
