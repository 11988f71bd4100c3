#pragma once
// FaaSite: the FAA's own web pages (the d-TPP search and the VFR charts page)
// told from a page another site sent in their place, such as a network's
// sign-in page, and the words of a look-up that got such a page.

#include <string>

namespace FaaSite {

// Whether the page is one of the FAA's site: every page of it names the agency.
bool IsFaaPage(const std::string& body);
// "The charts could not be looked up. The FAA's site sent an answer that
// could not be read.": what (the charts) and the address that answered so.
std::string Unreadable(const std::string& what, const std::string& address);

}  // namespace FaaSite
