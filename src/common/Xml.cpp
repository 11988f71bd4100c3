#include "common/Xml.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include "common/Strings.h"

namespace Xml {
namespace {

// No network, no entities substituted (XML_PARSE_NOENT is left out), no DTD
// loaded (XML_PARSE_DTDLOAD is left out), and no messages on the terminal.
constexpr int safeOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

using Context = std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)>;

const char* text(const xmlChar* value) { return reinterpret_cast<const char*>(value); }

}  // namespace

class DocumentReader {
public:
    // Runs one parse on a fresh context and keeps the document or the complaint.
    template <typename Read>
    static Document Run(Read&& read) {
        Document result;
        Context context(xmlNewParserCtxt(), xmlFreeParserCtxt);
        if (!context) throw std::bad_alloc();
        xmlDocPtr document = read(context.get());
        if (document == nullptr) {
            const xmlError* error = xmlCtxtGetLastError(context.get());
            if (error != nullptr && error->message != nullptr) result.error = Strings::Trim(error->message);
            if (error != nullptr) result.errorLine = error->line;
            // libxml2 files its limits (the depth of 256 among them) under its internal error.
            result.beyondLimits = error != nullptr && error->code == XML_ERR_INTERNAL_ERROR;
            return result;
        }
        result.document = std::shared_ptr<_xmlDoc>(document, xmlFreeDoc);
        return result;
    }
};

Document Document::Parse(std::string_view source) {
    return DocumentReader::Run([&](xmlParserCtxtPtr context) {
        return xmlCtxtReadMemory(context, source.data(), static_cast<int>(source.size()), nullptr, nullptr,
                                 safeOptions);
    });
}

Document Document::ReadFile(const std::string& path) {
    // Read here rather than by libxml2, which reports a missing file on standard error.
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        Document result;
        result.error = "the file could not be read";
        return result;
    }
    return Parse(text);
}

const _xmlNode* Document::Root() const { return document ? xmlDocGetRootElement(document.get()) : nullptr; }

bool IsElement(const _xmlNode* node, std::string_view name) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE || node->name == nullptr) return false;
    return name.empty() || Strings::EqualsNoCase(text(node->name), name);
}

std::string Name(const _xmlNode* node) { return IsElement(node) ? text(node->name) : ""; }

bool HasChildren(const _xmlNode* node) { return node != nullptr && node->children != nullptr; }

std::vector<const _xmlNode*> Children(const _xmlNode* node, std::string_view name) {
    std::vector<const _xmlNode*> found;
    if (node == nullptr) return found;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next)
        if (IsElement(child, name)) found.push_back(child);
    return found;
}

const _xmlNode* FirstChild(const _xmlNode* node, std::string_view name) {
    if (node == nullptr) return nullptr;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next)
        if (IsElement(child, name)) return child;
    return nullptr;
}

std::vector<const _xmlNode*> Descendants(const _xmlNode* node, std::string_view name) {
    std::vector<const _xmlNode*> found;
    // Depth first with a list of its own: deeply nested answers cannot exhaust the stack.
    std::vector<const xmlNode*> pending;
    if (node != nullptr) pending.push_back(node);
    while (!pending.empty()) {
        const xmlNode* current = pending.back();
        pending.pop_back();
        if (current->type != XML_ELEMENT_NODE) continue;
        if (IsElement(current, name)) found.push_back(current);
        std::size_t mark = pending.size();
        for (const xmlNode* child = current->children; child != nullptr; child = child->next) pending.push_back(child);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }
    return found;
}

std::string Text(const _xmlNode* node) {
    if (node == nullptr || node->children == nullptr) return "";
    const xmlNode* first = node->children;
    if (first->type != XML_TEXT_NODE && first->type != XML_CDATA_SECTION_NODE) return "";
    return first->content == nullptr ? "" : text(first->content);
}

std::string Attribute(const _xmlNode* node, const char* name) {
    if (node == nullptr) return "";
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return "";
    std::string result = text(value);
    xmlFree(value);
    return result;
}

namespace {

using Reader = std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)>;

// Keeps the reader's first complaint, with its line when known.
void keepFirstError(void* kept, xmlErrorPtr error) {
    auto* text = static_cast<std::string*>(kept);
    if (!text->empty() || error == nullptr) return;
    *text = error->message != nullptr ? Strings::Trim(error->message) : "";
    if (text->empty()) *text = "the document is not well-formed";
    if (error->line > 0) *text += " (line " + std::to_string(error->line) + ")";
}

bool stream(xmlTextReaderPtr opened, std::string_view name, const std::function<bool(const _xmlNode*)>& visit,
            std::string& error) {
    Reader reader(opened, xmlFreeTextReader);
    error.clear();
    if (!reader) {
        error = "the document could not be read";
        return false;
    }
    xmlTextReaderSetStructuredErrorHandler(reader.get(), keepFirstError, &error);
    int status = xmlTextReaderRead(reader.get());
    while (status == 1) {
        const xmlChar* local = xmlTextReaderConstLocalName(reader.get());
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT || local == nullptr ||
            !Strings::EqualsNoCase(text(local), name)) {
            status = xmlTextReaderRead(reader.get());
            continue;
        }
        const xmlNode* element = xmlTextReaderExpand(reader.get());
        if (element == nullptr) {
            status = -1;
            break;
        }
        if (!visit(element)) return true;
        // On past the element's end; the reader frees what lies behind.
        status = xmlTextReaderNext(reader.get());
    }
    if (status == 0) return true;
    if (error.empty()) error = "the document is not well-formed";
    return false;
}

}  // namespace

bool StreamFile(const std::string& path, std::string_view name, const std::function<bool(const _xmlNode*)>& visit,
                std::string& error) {
    // Opened here, so a missing file is reported to the caller and not by libxml2 on standard error.
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        error = "the file could not be read";
        return false;
    }
    probe.close();
    return stream(xmlReaderForFile(path.c_str(), nullptr, safeOptions), name, visit, error);
}

bool StreamText(std::string_view source, std::string_view name, const std::function<bool(const _xmlNode*)>& visit,
                std::string& error) {
    return stream(xmlReaderForMemory(source.data(), static_cast<int>(source.size()), nullptr, nullptr, safeOptions),
                  name, visit, error);
}

}  // namespace Xml
