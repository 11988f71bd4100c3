/*
 * Runs one blocking libcurl GET on an easy handle that lives as long as the object. Perform clears
 * the previous results and sets every option again, then routes the body through a TransferBody
 * that enforces OptionMaximumBytes (or discards it) and routes the headers through the same body.
 * Progress goes through progressOf to the virtual Event_Progress, which can stop the transfer.
 * After libcurl returns, Perform first throws on any fault caught in the progress event. Only then
 * does it fill in the status, body and error texts.
 */
#include "net/CurlGet.h"

#include <stdexcept>

#include "common/Errors.h"
#include "console/Busy.h"
#include "console/Cancel.h"
#include "net/Services.h"
#include "platform/CurlLibrary.h"

namespace {

// Claims every byte was taken; a smaller count would make libcurl fail the transfer.
size_t discard(char*, size_t size, size_t count, void*) noexcept { return size * count; }

}  // namespace

// Nothing may pass from here into libcurl: a fault stops the transfer and is
// thrown on once libcurl has returned.
int progressOf(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
               curl_off_t uploaded) noexcept {
    auto* transfer = static_cast<CurlGet*>(self);
    try {
        // The share is 0 while the total is unknown (0); 250 of 1000 bytes gives 0.25.
        double share = downloadTotal > 0 ? static_cast<double>(downloaded) / static_cast<double>(downloadTotal) : 0;
        return transfer->Event_Progress(downloadTotal, downloaded, uploadTotal, uploaded, share) ? 1 : 0;
    } catch (...) {
        // An exception cannot cross back through libcurl's C code, so it is stored and 1 aborts
        // the transfer; Perform throws it on.
        transfer->progressFault = std::current_exception();
        return 1;
    }
}

// A failed init throws, so easy is never null afterwards.
CurlGet::CurlGet() : easy(CurlLibrary::Get().easy_init()) {
    if (easy == nullptr) throw std::runtime_error("could not make a web connection");
}

CurlGet::~CurlGet() { CurlLibrary::Get().easy_cleanup(easy); }

std::int64_t CurlGet::Perform() {
    char errorText[CURL_ERROR_SIZE] = "";
    std::string transport = Services::TransportAddress(OptionURL);
    OutputData.clear();
    LasterrorMessage.clear();
    StopReason.clear();
    progressFault = nullptr;
    TransferBody body;
    body.Limit = OptionMaximumBytes;
    const CurlLibrary::Functions& curl = CurlLibrary::Get();
    CurlLibrary::SetOption(easy, CURLOPT_URL, transport.c_str());
    CurlLibrary::SetOption(easy, CURLOPT_FOLLOWLOCATION, OptionFollowLocation);
    CurlLibrary::SetOption(easy, CURLOPT_MAXREDIRS, MaximumRedirects);
    if (!OptionUserAgent.empty()) CurlLibrary::SetOption(easy, CURLOPT_USERAGENT, OptionUserAgent.c_str());
    CurlLibrary::SetOption(easy, CURLOPT_CONNECTTIMEOUT, OptionConnectionTimeout);
    CurlLibrary::SetOption(easy, CURLOPT_TIMEOUT, OptionTimeOut);
    // Keeps libcurl from using signals for its timeouts.
    CurlLibrary::SetOption(easy, CURLOPT_NOSIGNAL, 1L);
    if (CollectOutputData) {
        CurlLibrary::SetOption(easy, CURLOPT_WRITEFUNCTION, TransferBody::Receive);
        CurlLibrary::SetOption(easy, CURLOPT_WRITEDATA, &body);
    } else {
        CurlLibrary::SetOption(easy, CURLOPT_WRITEFUNCTION, discard);
    }
    // Headers always reach body, even when the body itself is discarded.
    CurlLibrary::SetOption(easy, CURLOPT_HEADERFUNCTION, TransferBody::ReceiveHeader);
    CurlLibrary::SetOption(easy, CURLOPT_HEADERDATA, &body);
    // Without this, libcurl never calls the progress function, and Ctrl+C would go unnoticed.
    CurlLibrary::SetOption(easy, CURLOPT_NOPROGRESS, 0L);
    CurlLibrary::SetOption(easy, CURLOPT_XFERINFOFUNCTION, progressOf);
    CurlLibrary::SetOption(easy, CURLOPT_XFERINFODATA, this);
    CurlLibrary::SetOption(easy, CURLOPT_ERRORBUFFER, errorText);
    CURLcode result = curl.easy_perform(easy);
    // errorText and body are locals of this call, so libcurl's pointers to them are cleared before
    // they go out of scope.
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
    if (result == CURLE_OUT_OF_MEMORY) body.TakeOutOfMemory(body.Text.size());
    // Thrown before the results are filled in, so OutputData stays cleared.
    if (progressFault) std::rethrow_exception(progressFault);
    long status = 0;
    if (curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
    responseCode = status;
    OutputData = std::move(body.Text);
    StopReason = body.Reason();
    if (result != CURLE_OK) LasterrorMessage = errorText[0] != '\0' ? errorText : curl.easy_strerror(result);
    // The program's own stop, such as the body limit, explains the abort better than libcurl's
    // message, so it replaces it.
    if (!StopReason.empty()) LasterrorMessage = StopReason;
    return static_cast<std::int64_t>(result);
}

std::int64_t CurlGet::GetInfoResponseCode() const { return responseCode; }

// A Ctrl+C noticed by the poll stops the transfer at once; the busy notice is only considered
// while no cancel is requested.
bool CurlGet::Event_Progress(std::int64_t, std::int64_t, std::int64_t, std::int64_t, double) {
    Cancel::Poll();
    if (Cancel::Requested) return true;
    Busy::ShowNoticeIfSlow();
    return false;
}
