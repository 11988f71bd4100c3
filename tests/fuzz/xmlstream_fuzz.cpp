// Feeds arbitrary answers to the XML reader that hands over one element at a
// time, as the views read the records of an answer: it must hand over the
// same elements, each whole and as written, that a parse of the whole text
// finds (those of the name not inside another of it), and read the text
// exactly when that parse does; a visit that asks to stop ends the reading
// there, and a pause that throws ends it with that exception, never with
// more elements than the text holds. Each element kept as its markup, as the
// views keep forecasts, reads back once the reading is over as a document of
// the same element, without the declarations of the text around it.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include "FuzzSupport.h"
#include "common/Xml.h"

namespace {

using FuzzSupport::Require;

// The names the records of the answers go by; the fuzzer may nest them in
// themselves, as no answer does.
const char* const names[] = {"METAR", "TAF"};

struct Stop {};

// The element and everything inside it as XML text.
std::string written(const _xmlNode* node) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node->doc, const_cast<xmlNode*>(node), 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                     static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return text;
}

// The elements of the name in the whole tree that stand inside no other of it, as XML text.
std::vector<std::string> outermost(const Xml::Document& document, const char* name) {
    std::vector<std::string> found;
    std::set<const _xmlNode*> inside;
    for (const _xmlNode* element : Xml::Descendants(document.Root(), name)) {
        if (inside.count(element) > 0) continue;
        for (const _xmlNode* inner : Xml::Descendants(element, name)) inside.insert(inner);
        found.push_back(written(element));
    }
    return found;
}

void checkStream(const std::string& text, const char* name, const Xml::Document& document) {
    std::vector<std::string> visited;
    std::vector<std::string> kept;
    std::string error;
    // Room enough for any copy whose tree the parser could hold.
    std::size_t room = Xml::MaxParserBytes;
    const bool read = Xml::StreamText(
        text, name, [&](const _xmlNode* element) {
            visited.push_back(written(element));
            kept.push_back(Xml::Markup(element, room));
            return true;
        },
        error);
    Require(read == document.IsOpen(), "streamed and whole reads disagree on the text", text);
    Require(read || !error.empty(), "a failure without a complaint", text);
    if (!read) return;
    Require(visited == outermost(document, name), "streamed elements differ from the tree's", text);
    for (const std::string& markup : kept) {
        const Xml::Document again = Xml::Document::Parse(markup);
        Require(again.IsOpen(), "a kept element does not read back", text);
        std::size_t roomAgain = Xml::MaxParserBytes;
        Require(Xml::Markup(again.Root(), roomAgain) == markup, "a kept element reads back as another", text);
    }
}

// A visit that asks to stop after the first element: nothing more is handed over.
void checkStop(const std::string& text, const char* name, const Xml::Document& document) {
    std::size_t visits = 0;
    std::string error;
    const bool read = Xml::StreamText(text, name, [&](const _xmlNode*) { return ++visits > 1; }, error);
    if (document.IsOpen()) Require(read, "a read stopped by its visit failed", text);
    Require(visits <= 1, "elements handed over after the visit asked to stop", text);
}

// Blanks after the document carry the text past the bytes read between two
// pauses; the second pause throws (the first comes in the look for too many
// attributes), which must end the read with that exception.
void checkPause(const std::string& text, const char* name, const Xml::Document& document) {
    const std::string padded = text + std::string(std::size_t{300} << 10, ' ');
    int pauses = 0;
    std::size_t visits = 0;
    std::string error;
    bool stopped = false;
    try {
        Xml::StreamText(
            padded, name, [&](const _xmlNode*) { return ++visits > 0; }, error, [&] {
                if (++pauses == 2) throw Stop{};
            });
    } catch (const Stop&) {
        stopped = true;
    }
    if (!document.IsOpen()) return;
    Require(stopped, "a pause that throws did not end the read", text);
    Require(visits <= outermost(document, name).size(), "more elements than the text holds", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Xml::Document document = Xml::Document::Parse(text);
    for (const char* name : names) checkStream(text, name, document);
    checkStop(text, names[0], document);
    // The pause needs a long text, so it is tried on one input in eight.
    if (size % 8 == 0) checkPause(text, names[0], document);
    return 0;
}
