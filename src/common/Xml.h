#pragma once
// Xml: the one reader of XML documents, over libxml2. Documents from the
// network are parsed without network access, without entity substitution and
// without loading a DTD, and the parser prints nothing of its own. Elements are
// found by name ignoring letter case; nodes are handles into their document and
// live as long as it does.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace Xml {

class DocumentReader;

// More attributes on one element than any answer holds (four at most): the
// parser's time grows with the square of their number, so a text with more is
// refused before it is parsed.
inline constexpr std::size_t MaxAttributes = 32;
// More memory than the parser may hold at once (its documents, or the element
// a stream is on). The tree of real reports takes about five and a half times
// the length of their text, so real answers of up to about 5 MB are read; a
// text whose tree would take more, whatever its shape (a great many tiny
// elements, say), is refused part way.
inline constexpr std::size_t MaxParserBytes = std::size_t{32} << 20;
// The complaint of a text refused for the memory its reading would take,
// so that a caller can say the text was too large rather than unreadable.
extern const std::string TooLargeError;

// Called now and then while a long text is read; it may throw to stop the
// read (a Ctrl+C), and nothing of the text is kept then.
using Pause = std::function<void()>;

// A parsed document; copies share it. Not open when the text is not well-formed.
class Document {
public:
    Document() = default;
    // Parses a text; on failure Error() and ErrorLine() say why (also when its
    // tree would take more than MaxParserBytes, an element has more than
    // MaxAttributes, it holds a NUL byte, which no XML text may hold, or bytes
    // that the encoding it declares cannot convert, as the stream refuses it).
    static Document Parse(std::string_view text, const Pause& pause = {});
    // Parses a file; not open, with Error() set, when it cannot be read or parsed.
    static Document ReadFile(const std::string& path);

    bool IsOpen() const { return document != nullptr; }
    // The root element; nullptr when not open.
    const _xmlNode* Root() const;
    // The parser's complaint, trimmed ("" when it gave none), and its line (0 when unknown).
    const std::string& Error() const { return error; }
    int ErrorLine() const { return errorLine; }

private:
    friend class DocumentReader;
    std::shared_ptr<_xmlDoc> document;
    std::string error;
    int errorLine = 0;
};

// Whether the node is an element, and of that name (any letter case) when a name is given.
bool IsElement(const _xmlNode* node, std::string_view name = {});
// The element's name as written; "" for other nodes.
std::string Name(const _xmlNode* node);
// Whether the node has any child node (an empty element has none).
bool HasChildren(const _xmlNode* node);
// The child elements, of that name when one is given, in document order.
std::vector<const _xmlNode*> Children(const _xmlNode* node, std::string_view name = {});
// The first child element of that name; nullptr when there is none.
const _xmlNode* FirstChild(const _xmlNode* node, std::string_view name);
// The node and every element below it with that name, in document order.
std::vector<const _xmlNode*> Descendants(const _xmlNode* node, std::string_view name);
// The whole text of an element: every text and CDATA inside it, in the
// elements within it too, in document order; "" when it holds none. Blanks
// alone beside markup are layout and left out, whichever reader kept them.
// An entity reference is not written out here: its text stands in the
// document's declarations, and HoldsReferences tells a caller to read the
// element's Markup instead.
std::string Text(const _xmlNode* node);
// The value of an attribute of an element; "" when it has none.
std::string Attribute(const _xmlNode* node, const char* name);
// Whether an entity reference stands anywhere inside the element, in its text or its attributes.
bool HoldsReferences(const _xmlNode* node);
// The element with everything inside it written as XML text, which
// Document::Parse reads back as a document of that element: a way to keep an
// element of a stream, in about the bytes it took, once its visit is over.
// The entities it refers to are written out as what they stand for. room is
// what the written elements of one answer may still take together: the text
// is taken from it; when it would take more, "" is given and the room is
// spent, so that every later element of the answer is "" as well.
std::string Markup(const _xmlNode* node, std::size_t& room);

// Reads a file (or a text) as a stream and hands each element of that name
// (any letter case), wherever it stands, with everything inside it, to visit
// in document order; only that element is held in memory, so a document of any
// length costs little. visit answers false to stop reading. False, with the
// parser's complaint and its line when known in error, when the document is
// not well-formed, has an element with more than MaxAttributes or one whose
// tree would take more than MaxParserBytes, holds bytes that the encoding it
// declares cannot convert, or cannot be read (the elements before the fault
// were visited, unless it was the attributes).
bool StreamFile(const std::string& path, std::string_view name, const std::function<bool(const _xmlNode*)>& visit,
                std::string& error, const Pause& pause = {});
bool StreamText(std::string_view text, std::string_view name, const std::function<bool(const _xmlNode*)>& visit,
                std::string& error, const Pause& pause = {});

}  // namespace Xml
