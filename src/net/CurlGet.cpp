#include "net/CurlGet.h"

#include <stdexcept>

#include "console/Busy.h"
#include "console/Cancel.h"
#include "net/Services.h"
#include "platform/CurlLibrary.h"

namespace {

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

int progress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
             curl_off_t uploaded) {
    // Nothing may pass from here into libcurl: a fault counts as "go on".
    try {
        double share = downloadTotal > 0 ? static_cast<double>(downloaded) / static_cast<double>(downloadTotal) : 0;
        return static_cast<CurlGet*>(self)->Event_Progress(downloadTotal, downloaded, uploadTotal, uploaded, share)
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

CurlGet::CurlGet() : easy(CurlLibrary::Get().easy_init()) {
    if (easy == nullptr) throw std::runtime_error("could not make a web connection");
}

CurlGet::~CurlGet() { CurlLibrary::Get().easy_cleanup(easy); }

std::int64_t CurlGet::Perform() {
    char errorText[CURL_ERROR_SIZE] = "";
    std::string transport = Services::TransportAddress(OptionURL);
    OutputData.clear();
    LasterrorMessage.clear();
    const CurlLibrary::Functions& curl = CurlLibrary::Get();
    curl.easy_setopt(easy, CURLOPT_URL, transport.c_str());
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, OptionFollowLocation);
    if (!OptionUserAgent.empty()) curl.easy_setopt(easy, CURLOPT_USERAGENT, OptionUserAgent.c_str());
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, OptionConnectionTimeout);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT, OptionTimeOut);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectOutputData ? CurlLibrary::AppendToText : discard);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &OutputData);
    curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progress);
    curl.easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    CURLcode result = curl.easy_perform(easy);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    responseCode = status;
    if (result != CURLE_OK) LasterrorMessage = errorText[0] != '\0' ? errorText : curl.easy_strerror(result);
    return static_cast<std::int64_t>(result);
}

std::int64_t CurlGet::GetInfoResponseCode() const { return responseCode; }

bool CurlGet::Event_Progress(std::int64_t, std::int64_t, std::int64_t, std::int64_t, double) {
    Cancel::Poll();
    if (Cancel::Requested) return true;
    Busy::ShowNoticeIfSlow();
    return false;
}
