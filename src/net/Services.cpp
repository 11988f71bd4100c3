#include "net/Services.h"

#include <cstdlib>

namespace Services {
namespace {

// The root as given, without the "/" that joins it to each host.
std::string withoutTrailingSlashes(std::string text) {
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

std::string& root() {
    // The lambda runs only on the first call; an unset variable leaves "", which means the real
    // services are used.
    static std::string value = [] {
        const char* seam = std::getenv("QUILLWING_SERVICE_ROOT");
        return withoutTrailingSlashes(seam == nullptr ? "" : seam);
    }();
    return value;
}

// Length of "https://" or "http://" at the start of the address; 0 for neither.
std::size_t schemeLength(const std::string& address) {
    for (const char* scheme : {"https://", "http://"}) {
        std::string prefix = scheme;
        if (address.compare(0, prefix.size(), prefix) == 0) return prefix.size();
    }
    return 0;
}

}  // namespace

std::string SiteHost() {
    std::string site = Site;
    return site.substr(schemeLength(site));
}

std::string HostOf(const std::string& address) {
    std::size_t start = address.find("//");
    // Without "//" the address is read as starting at its host, so "timeapi.io/api" gives
    // "timeapi.io".
    start = start == std::string::npos ? 0 : start + 2;
    std::size_t end = address.find('/', start);
    return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool IsHelper(const std::string& address) {
    const std::string host = HostOf(address);
    for (const char* helper : {TimeApi, OpenMeteo, AirspaceQuery, AirportFrequencies, Nfdc})
        if (host == HostOf(helper)) return true;
    return false;
}

std::string NameOf(const std::string& address) {
    struct Named {
        const char* address;
        const char* name;
    };
    static const Named services[] = {
        {AviationWeather, "the weather service"},
        {OpenMeteo, "the forecast service"},
        {TimeApi, "the time-zone service"},
        {AirspaceQuery, "the FAA's airspace service"},
        {Faa, "the FAA's site"},
        {AeroNav, "the FAA's site"},
        {Nfdc, "the FAA's site"},
        {AirportFrequencies, "the community frequency file's site"},
        {Site, "the Quillwing site"},
    };
    const std::string host = HostOf(address);
    for (const Named& service : services)
        if (host == HostOf(service.address)) return service.name;
    // An address of no listed host is still named, by its host alone.
    return "the service at " + host;
}

const std::string& ServiceRoot() { return root(); }

std::string TransportAddress(const std::string& address) {
    const std::string& serviceRoot = root();
    // Every real service is reached over HTTPS; other addresses are left alone.
    const std::string secure = "https://";
    if (serviceRoot.empty() || address.compare(0, secure.size(), secure) != 0) return address;
    return serviceRoot + "/" + address.substr(secure.size());
}

#ifdef QUILLWING_TEST_HOOKS
void SetServiceRootForTests(const std::string& serviceRoot) { root() = withoutTrailingSlashes(serviceRoot); }
#endif

}  // namespace Services
