// Feeds arbitrary answers to the XML reader that hands over one element at a
// time, as the views read the records of an answer: it must hand over the
// same elements that a parse of the whole text finds (those of the name not
// inside another of it), each reading as that parse's does, and read the text
// exactly when that parse does; a visit that asks to stop ends the reading
// there, and a pause that throws ends it with that exception, never with
// more elements than the text holds. Each element kept as its markup, as the
// views keep forecasts and reports that use entities, reads back once the
// reading is over as a document of the same element, without the declarations
// of the text around it. Elements are compared by what the views read of them
// (names, attributes, whole texts), not byte for byte: blanks that are only
// layout may be kept by one reader and dropped by another.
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

// What the views read of an element and of every element inside it, in
// document order: its name, its attributes and its whole text.
std::string reading(const _xmlNode* element) {
    std::string read;
    for (const _xmlNode* inner : Xml::Descendants(element, "")) {
        read += "<" + Xml::Name(inner);
        for (const xmlAttr* attribute = inner->properties; attribute != nullptr; attribute = attribute->next) {
            const char* name = reinterpret_cast<const char*>(attribute->name);
            read += " " + std::string(name) + "=" + Xml::Attribute(inner, name);
        }
        read += ">" + Xml::Text(inner) + "\n";
    }
    return read;
}

// The elements of the name in the whole tree that stand inside no other of it, as the views read them.
std::vector<std::string> outermost(const Xml::Document& document, const char* name) {
    std::vector<std::string> found;
    std::set<const _xmlNode*> inside;
    for (const _xmlNode* element : Xml::Descendants(document.Root(), name)) {
        if (inside.count(element) > 0) continue;
        for (const _xmlNode* inner : Xml::Descendants(element, name)) inside.insert(inner);
        found.push_back(reading(element));
    }
    return found;
}

// An element kept as its markup: what the views read of it once read back,
// and whether it reads back as itself. An element that uses entities is read
// by the views only from its markup, so its reading is compared after one
// more round of keeping.
struct Kept {
    std::string markup;
    std::string read;
    bool holdsReferences;
};

void checkStream(const std::string& text, const char* name, const Xml::Document& document) {
    std::vector<std::string> visited;
    std::vector<Kept> kept;
    std::string error;
    // Room enough for any copy whose tree the parser could hold.
    std::size_t room = Xml::MaxParserBytes;
    const bool read = Xml::StreamText(
        text, name, [&](const _xmlNode* element) {
            visited.push_back(reading(element));
            kept.push_back({Xml::Markup(element, room), visited.back(), Xml::HoldsReferences(element)});
            return true;
        },
        error);
    Require(read == document.IsOpen(), "streamed and whole reads disagree on the text", text);
    Require(read || !error.empty(), "a failure without a complaint", text);
    if (!read) return;
    Require(visited == outermost(document, name), "streamed elements differ from the tree's", text);
    for (const Kept& element : kept) {
        // Nothing is kept of an element whose written-out entities would take too much.
        if (element.markup.empty()) continue;
        const Xml::Document again = Xml::Document::Parse(element.markup);
        Require(again.IsOpen(), "a kept element does not read back", text);
        Require(!Xml::HoldsReferences(again.Root()), "a kept element still uses entities", text);
        std::size_t roomAgain = Xml::MaxParserBytes;
        const Xml::Document twice = Xml::Document::Parse(Xml::Markup(again.Root(), roomAgain));
        Require(twice.IsOpen(), "a kept element does not read back twice", text);
        const std::string expected = element.holdsReferences ? reading(twice.Root()) : element.read;
        Require(reading(again.Root()) == expected, "a kept element reads back as another", text);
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
