#pragma once
// WebPage: tells a web page from the answer a service was asked for. A
// network's sign-in or redirect page, a portal's maintenance page or any other
// HTML sent in a service's place says nothing of the weather, the stations or
// the charts: every reader of a service's data (text, XML, JSON, files) takes
// it as an answer that could not be read, and none of it is kept.

#include <string_view>

namespace WebPage {

// Whether the answer is a web page: its media type names HTML or XHTML
// (text/html, application/xhtml+xml), or its text opens, after blanks, a
// byte-order mark, comments and an XML prolog, with an HTML doctype or an
// <html, <head or <body tag, in any letter case.
bool Is(std::string_view body, std::string_view contentType = {});
// Whether the text opens, after blanks and a byte-order mark, with markup
// ("<": a tag, a comment, a declaration or an XML prolog): no text product
// of the services does, so such an answer is a page or a document, whatever
// its tags.
bool OpensWithMarkup(std::string_view body);
// Whether the text's first element, after what Is passes over, is of that
// name (any letter case), or its document type declaration names it: how an
// XML answer shows it is the service's document and no other.
bool OpensWith(std::string_view body, std::string_view element);

}  // namespace WebPage
