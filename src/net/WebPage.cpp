#include "net/WebPage.h"

#include "common/Strings.h"

namespace WebPage {
namespace {

// The media type without its parameters names a page.
bool namedPage(std::string_view contentType) {
    const std::string type = Strings::Trim(contentType.substr(0, contentType.find(';')));
    return Strings::EqualsNoCase(type, "text/html") || Strings::EqualsNoCase(type, "application/xhtml+xml");
}

bool isBlank(char c) { return std::string_view(" \t\r\n").find(c) != std::string_view::npos; }

// The text from its first character that is no blank or byte-order mark.
std::string_view afterBlanks(std::string_view text) {
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    for (;;) {
        if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
        else if (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
        else return text;
    }
}

// The text after what may stand before a document's first element without
// saying what it is: blanks, comments, an XML prolog and other processing
// instructions. An unclosed one leaves nothing.
std::string_view opening(std::string_view text) {
    for (text = afterBlanks(text);; text = afterBlanks(text)) {
        std::string_view end;
        if (text.starts_with("<!--")) end = "-->";
        else if (text.starts_with("<?")) end = "?>";
        else return text;
        const std::size_t at = text.find(end, 2);
        if (at == std::string_view::npos) return {};
        text.remove_prefix(at + end.size());
    }
}

// The text opens with the name, whole: "head" is no "header".
bool opensWithName(std::string_view text, std::string_view name) {
    if (!Strings::StartsWithNoCase(text, name)) return false;
    if (text.size() == name.size()) return true;
    const char next = text[name.size()];
    return isBlank(next) || next == '>' || next == '/' || next == '[';
}

}  // namespace

bool OpensWithMarkup(std::string_view body) { return afterBlanks(body).starts_with('<'); }

bool OpensWith(std::string_view body, std::string_view element) {
    std::string_view text = opening(body);
    static constexpr std::string_view declaration = "<!DOCTYPE";
    if (Strings::StartsWithNoCase(text, declaration)) text = afterBlanks(text.substr(declaration.size()));
    else if (text.starts_with('<')) text.remove_prefix(1);
    else return false;
    return opensWithName(text, element);
}

bool Is(std::string_view body, std::string_view contentType) {
    if (namedPage(contentType)) return true;
    for (const std::string_view element : {"html", "head", "body"})
        if (OpensWith(body, element)) return true;
    return false;
}

}  // namespace WebPage
