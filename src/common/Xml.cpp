#include "common/Xml.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlreader.h>

#include "common/Strings.h"

namespace Xml {

const std::string TooLargeError =
    "the document would take more than " + std::to_string(MaxParserBytes >> 20) + " MB to read";

namespace {

// No network, no entities substituted (XML_PARSE_NOENT is left out), no DTD
// loaded (XML_PARSE_DTDLOAD is left out), and no messages on the terminal.
// Blanks between elements are not kept, and short texts are kept inside
// their nodes: nothing reads the blanks, and the tree holds fewer and smaller nodes.
constexpr int safeOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS | XML_PARSE_COMPACT;
// Bytes handed to the parser between two pauses: a few milliseconds of reading.
constexpr std::size_t pauseBytes = std::size_t{256} << 10;
constexpr std::size_t scanPiece = std::size_t{64} << 10;

using Context = std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)>;

const char* text(const xmlChar* value) { return reinterpret_cast<const char*>(value); }

// What libxml2 holds, counted by the allocator it is given: a document is
// refused by the memory its tree takes, whatever shape makes it take that.
std::atomic<long long> parserHeld{0};

long long usable(void* memory) { return static_cast<long long>(malloc_usable_size(memory)); }

void* countedMalloc(std::size_t size) {
    void* memory = std::malloc(size);
    if (memory != nullptr) parserHeld += usable(memory);
    return memory;
}

void countedFree(void* memory) {
    if (memory == nullptr) return;
    parserHeld -= usable(memory);
    std::free(memory);
}

void* countedRealloc(void* memory, std::size_t size) {
    const long long before = memory != nullptr ? usable(memory) : 0;
    void* moved = std::realloc(memory, size);
    if (moved != nullptr) parserHeld += usable(moved) - before;
    return moved;
}

char* countedStrdup(const char* original) {
    const std::size_t length = std::strlen(original) + 1;
    auto* copy = static_cast<char*>(countedMalloc(length));
    if (copy != nullptr) std::memcpy(copy, original, length);
    return copy;
}

// The complaint of a parser, trimmed, or a plain one when it gave no words.
std::string complaintOf(const xmlError& error) {
    const std::string message = error.message != nullptr ? Strings::Trim(error.message) : "";
    return message.empty() ? "the document is not well-formed" : message;
}

// The first complaint the library raised on this thread, outside any parser's
// context, during the read under way; nullptr between reads.
thread_local std::string* unattended = nullptr;

// Neither handler prints anything: the program says a failure in its own words.
void ignoreMessage(void*, const char*, ...) {}

// A complaint raised outside a parser's context says that the text was not
// read whole: its bytes could not be converted from the encoding it declares,
// or a read of it failed. The whole parse would take the bytes before the
// fault for the whole text and the stream would fail, so both are told. The
// library's words for a conversion show bytes past the end of a short text,
// so the readers say it in words of their own, the same for both.
void keepUnattended(void*, xmlErrorPtr error) {
    if (unattended == nullptr || !unattended->empty() || error == nullptr) return;
    if (error->ctxt != nullptr || error->level < XML_ERR_ERROR) return;
    *unattended = error->domain == XML_FROM_I18N ? "the text holds bytes that the encoding it declares cannot convert"
                                                 : complaintOf(*error);
}

// Gives libxml2 the counting allocator before it allocates anything, and
// sends the complaints it raises on this thread, and on threads started
// later, to the handlers above instead of standard error.
void prepareLibrary() {
    static const bool counted = [] {
        xmlMemSetup(countedFree, countedMalloc, countedRealloc, countedStrdup);
        xmlInitParser();
        xmlThrDefSetGenericErrorFunc(nullptr, ignoreMessage);
        xmlThrDefSetStructuredErrorFunc(nullptr, keepUnattended);
        return true;
    }();
    thread_local const bool silenced = [] {
        xmlSetGenericErrorFunc(nullptr, ignoreMessage);
        xmlSetStructuredErrorFunc(nullptr, keepUnattended);
        return true;
    }();
    static_cast<void>(counted);
    static_cast<void>(silenced);
}

// Catches, for as long as it lives, the first complaint raised on this thread
// outside a parser's context; a read within a read (a visit may parse a kept
// element) catches its own and leaves the outer one's alone.
class UnattendedComplaint {
public:
    UnattendedComplaint() : outer(unattended) { unattended = &Text; }
    ~UnattendedComplaint() { unattended = outer; }
    UnattendedComplaint(const UnattendedComplaint&) = delete;
    UnattendedComplaint& operator=(const UnattendedComplaint&) = delete;
    // "" when none was raised.
    std::string Text;

private:
    std::string* outer;
};


// The bytes of a text or of an open file, piece by piece, pausing now and then.
class Source {
public:
    Source(std::string_view text, const Pause& pause) : text(text), pause(pause) {}
    Source(std::FILE* file, const Pause& pause) : file(file), pause(pause) {}

    // Up to length bytes into the buffer: how many, 0 at the end, -1 when the file cannot be read.
    int Read(char* buffer, int length) {
        if (parserHeld > static_cast<long long>(MaxParserBytes)) {
            TooLarge = true;
            return -1;
        }
        if (sinceLastPause >= pauseBytes) {
            sinceLastPause = 0;
            if (pause) pause();
        }
        std::size_t got = 0;
        if (file != nullptr) {
            got = std::fread(buffer, 1, static_cast<std::size_t>(length), file);
            if (got == 0 && std::ferror(file)) return -1;
        } else {
            got = std::min(text.size() - position, static_cast<std::size_t>(length));
            if (got > 0) std::memcpy(buffer, text.data() + position, got);
            position += got;
        }
        sinceLastPause += got;
        return static_cast<int>(got);
    }
    // Back to the first byte, for a second pass.
    bool Rewind() {
        position = 0;
        return file == nullptr || std::fseek(file, 0, SEEK_SET) == 0;
    }
    // Once the parser has returned: throws again what a pause threw while it
    // read, else says why a read was refused ("" when none was).
    std::string Refusal() const {
        if (Stopped) std::rethrow_exception(Stopped);
        return TooLarge ? TooLargeError : "";
    }
    // What a pause threw while the parser read.
    std::exception_ptr Stopped;

private:
    std::string_view text;
    std::FILE* file = nullptr;
    const Pause& pause;
    std::size_t position = 0;
    std::size_t sinceLastPause = 0;
    // Set when a read was refused because the parser held more than MaxParserBytes.
    bool TooLarge = false;
};

// The parser's reading callback: nothing may be thrown through the parser's
// C frames, so a pause that throws ends the read as a failed one.
int readForParser(void* context, char* buffer, int length) {
    auto* source = static_cast<Source*>(context);
    try {
        return source->Read(buffer, length);
    } catch (...) {
        source->Stopped = std::current_exception();
        return -1;
    }
}

// Counts the attributes of each start tag as the parser will find them. A
// tag begins at "<" and a name; each attribute has one "=" outside the quoted
// values; the tag ends at ">" outside them. No attribute value may hold a
// "<", so every "<" starts afresh, wherever it stands: a start tag within a
// comment, CDATA or an entity's text is counted too, never one missed.
class AttributeCount {
public:
    // Reads on through the next piece; false once a start tag holds more than MaxAttributes.
    bool Within(std::string_view piece) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const char c = piece[i];
            if (c == '<') {
                place = Place::Opened;
                quote = '\0';
                count = 0;
            } else if (place == Place::Outside) {
                const std::size_t next = piece.find('<', i);
                if (next == std::string_view::npos) return true;
                i = next - 1;
            } else if (place == Place::Opened) {
                place = c == '!' || c == '?' || c == '/' ? Place::Outside : Place::InTag;
            } else if (quote != '\0') {
                if (c == quote) quote = '\0';
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                place = Place::Outside;
            } else if (c == '=' && ++count > MaxAttributes) {
                return false;
            }
        }
        return true;
    }

private:
    enum class Place { Outside, Opened, InTag };
    Place place = Place::Outside;
    char quote = '\0';
    std::size_t count = 0;
};

// Why the source is not to be parsed at all: an element with more than
// MaxAttributes; "" when it may be, the source back at its start and the
// library prepared. A file that cannot be read passes, for the parser to say so.
std::string refusalBeforeParse(Source& source) {
    prepareLibrary();
    AttributeCount count;
    std::string piece(scanPiece, '\0');
    for (;;) {
        const int got = source.Read(piece.data(), static_cast<int>(piece.size()));
        if (got <= 0) break;
        if (!count.Within(std::string_view(piece.data(), static_cast<std::size_t>(got))))
            return "an element has more than " + std::to_string(MaxAttributes) + " attributes";
    }
    source.Rewind();
    return "";
}

}  // namespace

class DocumentReader {
public:
    // Runs one parse of the source on a fresh context and keeps the document or the complaint.
    static Document Run(Source& source) {
        Document result;
        result.error = refusalBeforeParse(source);
        if (!result.error.empty()) return result;
        Context context(xmlNewParserCtxt(), xmlFreeParserCtxt);
        if (!context) throw std::bad_alloc();
        UnattendedComplaint unread;
        std::unique_ptr<_xmlDoc, void (*)(xmlDocPtr)> document(
            xmlCtxtReadIO(context.get(), readForParser, nullptr, &source, nullptr, nullptr, safeOptions), xmlFreeDoc);
        result.error = source.Refusal();
        if (result.error.empty()) result.error = unread.Text;
        if (!result.error.empty()) return result;
        if (!document) {
            const xmlError* error = xmlCtxtGetLastError(context.get());
            if (error != nullptr && error->message != nullptr) result.error = Strings::Trim(error->message);
            if (error != nullptr) result.errorLine = error->line;
            return result;
        }
        result.document = std::move(document);
        return result;
    }
};

Document Document::Parse(std::string_view text, const Pause& pause) {
    // The parser takes a NUL byte after the root for the end of the text and
    // says nothing, where the stream refuses it: both refuse it here.
    if (text.find('\0') != std::string_view::npos) {
        Document result;
        result.error = "the text holds a NUL byte";
        return result;
    }
    Source source(text, pause);
    return DocumentReader::Run(source);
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

namespace {

// Puts the children of a node on a list walked from its back, so that they
// come off it in document order. Walks keep a list of their own: deeply
// nested answers cannot exhaust the stack.
void pushChildren(const xmlNode* node, std::vector<const xmlNode*>& pending) {
    const std::size_t mark = pending.size();
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) pending.push_back(child);
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
}

// A text of blanks alone beside other nodes, and not before an entity
// reference: the parser drops such blanks as layout where it can tell, and a
// stream read in pieces cannot always tell, so none of them is read as text.
bool isLayout(const xmlNode* node) {
    if (node->prev == nullptr && node->next == nullptr) return false;
    if (node->next != nullptr && node->next->type == XML_ENTITY_REF_NODE) return false;
    return node->content == nullptr || Strings::IsBlank(text(node->content));
}

}  // namespace

std::vector<const _xmlNode*> Descendants(const _xmlNode* node, std::string_view name) {
    std::vector<const _xmlNode*> found;
    std::vector<const xmlNode*> pending;
    if (node != nullptr) pending.push_back(node);
    while (!pending.empty()) {
        const xmlNode* current = pending.back();
        pending.pop_back();
        if (current->type != XML_ELEMENT_NODE) continue;
        if (IsElement(current, name)) found.push_back(current);
        pushChildren(current, pending);
    }
    return found;
}

std::string Text(const _xmlNode* node) {
    std::string whole;
    if (node == nullptr) return whole;
    std::vector<const xmlNode*> pending;
    pushChildren(node, pending);
    while (!pending.empty()) {
        const xmlNode* current = pending.back();
        pending.pop_back();
        if (current->type == XML_ELEMENT_NODE) pushChildren(current, pending);
        const bool read = current->type == XML_CDATA_SECTION_NODE ||
                          (current->type == XML_TEXT_NODE && !isLayout(current));
        if (read && current->content != nullptr) whole += text(current->content);
    }
    return whole;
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

using Tree = std::unique_ptr<xmlNode, void (*)(xmlNodePtr)>;

// Puts the attributes and the children of an element, or the parts of an
// attribute's value, on the list of nodes still to look into.
template <typename Node>
void lookInto(Node* node, std::vector<Node*>& pending) {
    if (node->type == XML_ELEMENT_NODE)
        for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
            pending.push_back(reinterpret_cast<Node*>(attribute));
    if (node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE) return;
    for (Node* child = node->children; child != nullptr; child = child->next) pending.push_back(child);
}

}  // namespace

bool HoldsReferences(const _xmlNode* node) {
    if (node == nullptr) return false;
    std::vector<const xmlNode*> pending{node};
    while (!pending.empty()) {
        const xmlNode* current = pending.back();
        pending.pop_back();
        if (current->type == XML_ENTITY_REF_NODE) return true;
        lookInto(current, pending);
    }
    return false;
}

namespace {

// A copy of the element with each entity reference replaced by what its
// declaration holds, itself substituted in turn; a reference to an entity
// outside the document (never read) leaves nothing, as it reads. nullptr once
// the texts of the entities put in pass room, or the copy takes more memory
// than the parser may hold (it could not be read back): a few references to
// a long entity would otherwise multiply an answer many times over.
Tree substitutedCopy(const xmlNode* node, std::size_t room) {
    const long long before = parserHeld;
    std::size_t added = 0;
    Tree copy(xmlDocCopyNode(const_cast<xmlNode*>(node), node->doc, 1), xmlFreeNode);
    if (!copy) throw std::bad_alloc();
    std::vector<xmlNode*> pending{copy.get()};
    while (!pending.empty()) {
        xmlNode* current = pending.back();
        pending.pop_back();
        if (parserHeld - before > static_cast<long long>(MaxParserBytes)) return Tree(nullptr, xmlFreeNode);
        if (current->type == XML_ENTITY_REF_NODE) {
            const xmlEntity* entity = xmlGetDocEntity(node->doc, current->name);
            if (entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY && entity->children != nullptr) {
                added += static_cast<std::size_t>(std::max(entity->length, 0));
                if (added > room) return Tree(nullptr, xmlFreeNode);
                xmlNode* content = xmlDocCopyNodeList(node->doc, entity->children);
                // Each node of the content goes in before the reference (a text
                // may join the text before it) and is looked into in turn.
                for (xmlNode* next = nullptr; content != nullptr; content = next) {
                    next = content->next;
                    xmlUnlinkNode(content);
                    xmlNode* placed = xmlAddPrevSibling(current, content);
                    if (placed == nullptr) {
                        xmlFreeNode(content);
                        throw std::bad_alloc();
                    }
                    pending.push_back(placed);
                }
            }
            xmlUnlinkNode(current);
            xmlFreeNode(current);
            continue;
        }
        lookInto(current, pending);
    }
    return copy;
}

// The text the writer hands over, kept up to a bound. Past it nothing more is
// kept, but the write is never refused: libxml2 would print a complaint of its own.
struct BoundedText {
    std::string text;
    std::size_t bound = 0;
    bool over = false;
};

int keepWritten(void* context, const char* buffer, int length) {
    auto* kept = static_cast<BoundedText*>(context);
    const auto bytes = static_cast<std::size_t>(length);
    kept->over = kept->over || bytes > kept->bound - kept->text.size();
    if (!kept->over) kept->text.append(buffer, bytes);
    return length;
}

// The element written out; "" when its text would take more than bound.
std::string written(const xmlNode* node, std::size_t bound) {
    BoundedText kept;
    kept.bound = bound;
    xmlOutputBufferPtr output = xmlOutputBufferCreateIO(keepWritten, nullptr, &kept, nullptr);
    if (output == nullptr) throw std::bad_alloc();
    // Not formatted: the text is read back exactly, blanks and all.
    xmlNodeDumpOutput(output, node->doc, const_cast<xmlNode*>(node), 0, 0, nullptr);
    if (xmlOutputBufferClose(output) < 0) throw std::bad_alloc();
    return kept.over ? "" : std::move(kept.text);
}

}  // namespace

std::string Markup(const _xmlNode* node, std::size_t& room) {
    if (node == nullptr || room == 0) return "";
    // The text written must read back without the document's declarations,
    // so the entities they declare are written out as what they stand for.
    std::string text;
    if (!HoldsReferences(node)) {
        text = written(node, room);
    } else if (const Tree substituted = substitutedCopy(node, room)) {
        text = written(substituted.get(), room);
    }
    // Past the room the answer is spent: every element after is too large as
    // well, and none costs the work of writing out what would not be kept.
    room = text.empty() ? 0 : room - text.size();
    return text;
}

namespace {

using Reader = std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)>;
using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Keeps the reader's first complaint, with its line when known.
void keepFirstError(void* kept, xmlErrorPtr error) {
    auto* text = static_cast<std::string*>(kept);
    if (!text->empty() || error == nullptr) return;
    *text = complaintOf(*error);
    if (error->line > 0) *text += " (line " + std::to_string(error->line) + ")";
}

bool stream(Source& source, std::string_view name, const std::function<bool(const _xmlNode*)>& visit,
            std::string& error) {
    error = refusalBeforeParse(source);
    if (!error.empty()) return false;
    Reader reader(xmlReaderForIO(readForParser, nullptr, &source, nullptr, nullptr, safeOptions), xmlFreeTextReader);
    if (!reader) {
        error = "the document could not be read";
        return false;
    }
    xmlTextReaderSetStructuredErrorHandler(reader.get(), keepFirstError, &error);
    UnattendedComplaint unread;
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
    const std::string refusal = source.Refusal();
    if (!refusal.empty() || !unread.Text.empty()) {
        error = !refusal.empty() ? refusal : unread.Text;
        return false;
    }
    if (status == 0) return true;
    if (error.empty()) error = "the document is not well-formed";
    return false;
}

}  // namespace

bool StreamFile(const std::string& path, std::string_view name, const std::function<bool(const _xmlNode*)>& visit,
                std::string& error, const Pause& pause) {
    // Opened here, so a missing file is reported to the caller and not by libxml2 on standard error.
    File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "the file could not be read";
        return false;
    }
    Source source(file.get(), pause);
    return stream(source, name, visit, error);
}

bool StreamText(std::string_view text, std::string_view name, const std::function<bool(const _xmlNode*)>& visit,
                std::string& error, const Pause& pause) {
    Source source(text, pause);
    return stream(source, name, visit, error);
}

}  // namespace Xml
