#pragma once
// CurlGet: the one blocking HTTP transfer of the program (the GFS forecast).
// It runs a libcurl easy transfer to its end on the program's thread; while it
// waits, its progress event is the only place where Ctrl+C is noticed and the
// busy notice is shown.

#include <curl/curl.h>

#include <cstdint>
#include <exception>
#include <string>

#include "net/TransferBody.h"

class CurlGet {
public:
    // Settings, made before Perform.
    std::string OptionURL;
    long OptionFollowLocation = 0;
    std::string OptionUserAgent;
    long OptionConnectionTimeout = 0;
    long OptionTimeOut = 0;
    bool CollectOutputData = false;
    // The most body bytes kept; a longer answer stops the transfer.
    std::size_t OptionMaximumBytes = TransferBody::DataAnswerLimit;

    // Results, read after Perform: libcurl's description of a failure, and the
    // body received while CollectOutputData was on, whatever the status.
    std::string LasterrorMessage;
    std::string OutputData;
    // Why the program itself stopped the transfer (the body limit, no memory); "" when it did not.
    std::string StopReason;

    CurlGet();
    virtual ~CurlGet();
    CurlGet(const CurlGet&) = delete;
    CurlGet& operator=(const CurlGet&) = delete;

    // Runs the transfer to its end: 0 when it completed, else libcurl's error
    // code. What the progress event throws ends the transfer and is thrown on from here.
    std::int64_t Perform();
    // HTTP status of the last response (after redirections, the final one); 0 when none.
    std::int64_t GetInfoResponseCode() const;

    // Called about once a second and on every piece of data while Perform
    // runs; true stops the transfer. Stops on Ctrl+C, else shows the busy notice when due.
    virtual bool Event_Progress(std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                                std::int64_t uploaded, double shareDone);

    // Redirects followed before the transfer fails.
    static constexpr long MaximumRedirects = 10;

private:
    CURL* easy = nullptr;
    std::exception_ptr progressFault;
    friend int progressOf(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept;
    std::int64_t responseCode = 0;
};
