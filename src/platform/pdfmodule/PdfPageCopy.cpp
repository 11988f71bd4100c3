#include "platform/pdfmodule/PdfPageCopy.h"

#include <set>

using namespace PoDoFo;

namespace PdfPageCopy {
namespace {

bool hasType(const PdfObject& object, const char* type) {
    const PdfObject* found = object.GetDictionary().GetKey(PdfName::KeyType);
    return found != nullptr && found->IsName() && found->GetName() == type;
}

bool isPageNode(const PdfObject& object) {
    return object.IsDictionary() && (hasType(object, "Page") || hasType(object, "Pages"));
}

PdfObject* resolved(PdfMemDocument& source, PdfObject& item) {
    return item.IsReference() ? source.GetObjects().GetObject(item.GetReference()) : &item;
}

// Attributes a page may take from its ancestors in the page tree.
const PdfObject* inheritedValue(const PdfObject& page, const char* key) {
    const PdfObject* node = page.GetIndirectKey("Parent");
    for (int depth = 0; node != nullptr && node->IsDictionary() && depth < 64; ++depth) {
        if (const PdfObject* value = node->GetIndirectKey(key)) return value;
        node = node->GetIndirectKey("Parent");
    }
    return nullptr;
}

}  // namespace

bool ListPages(PdfMemDocument& source, std::vector<PdfObject*>& pages, std::string& problem) {
    pages.clear();
    PdfObject* catalog = source.GetCatalog();
    // The nodes still to visit, the next one last; each node is visited once,
    // so a tree whose kids point back up ends.
    std::vector<PdfObject*> waiting = {catalog != nullptr ? catalog->GetIndirectKey("Pages") : nullptr};
    std::set<const PdfObject*> visited;
    while (!waiting.empty()) {
        PdfObject* node = waiting.back();
        waiting.pop_back();
        if (node == nullptr || !node->IsDictionary() || !visited.insert(node).second) continue;
        PdfObject* kids = node->GetIndirectKey("Kids");
        if (kids != nullptr && kids->IsArray()) {
            PdfArray& array = kids->GetArray();
            for (auto kid = array.rbegin(); kid != array.rend(); ++kid) waiting.push_back(resolved(source, *kid));
            continue;
        }
        if (hasType(*node, "Pages")) continue;
        if (pages.size() == MaxPages) {
            problem = "the PDF has more than " + std::to_string(MaxPages) + " pages";
            pages.clear();
            return false;
        }
        pages.push_back(node);
    }
    return true;
}

PdfObject* Copier::CopyPage(PdfObject& page) {
    // Filled in place, so every part of it knows the document it belongs to.
    PdfObject* copy = target.CreateObject(PdfVariant(PdfDictionary()));
    copied[page.Reference()] = copy->Reference();
    PdfDictionary& dictionary = copy->GetDictionary();
    for (const auto& [key, value] : page.GetDictionary().GetKeys())
        if (key != PdfName("Parent")) dictionary.AddKey(key, copyValue(*value));
    for (const char* key : {"Resources", "MediaBox", "CropBox", "Rotate"})
        if (!dictionary.HasKey(key))
            if (const PdfObject* inherited = inheritedValue(page, key)) dictionary.AddKey(key, copyValue(*inherited));
    while (!unfilled.empty()) {
        const auto [original, into] = unfilled.back();
        unfilled.pop_back();
        fill(*original, *into);
    }
    return copy;
}

// Direct values nest no deeper than the file was allowed to nest; references
// only make an empty copy and leave it to the work list.
PdfVariant Copier::copyValue(const PdfVariant& value) {
    switch (value.GetDataType()) {
        case ePdfDataType_Reference: return copyReference(value.GetReference());
        case ePdfDataType_Dictionary: {
            PdfDictionary dictionary;
            for (const auto& [key, item] : value.GetDictionary().GetKeys()) dictionary.AddKey(key, copyValue(*item));
            return PdfVariant(dictionary);
        }
        case ePdfDataType_Array: {
            PdfArray array;
            for (const PdfObject& item : value.GetArray()) array.push_back(copyValue(item));
            return PdfVariant(array);
        }
        default: return value;
    }
}

PdfVariant Copier::copyReference(const PdfReference& reference) {
    if (const auto found = copied.find(reference); found != copied.end()) return PdfVariant(found->second);
    const PdfObject* original = source.GetObjects().GetObject(reference);
    if (original == nullptr || isPageNode(*original)) return PdfVariant();
    // The copy is known before its content is copied, so objects that refer to each other end.
    PdfVariant empty;
    if (original->IsDictionary()) empty = PdfVariant(PdfDictionary());
    else if (original->IsArray()) empty = PdfVariant(PdfArray());
    PdfObject* copy = target.CreateObject(empty);
    copied[reference] = copy->Reference();
    unfilled.emplace_back(original, copy);
    return PdfVariant(copy->Reference());
}

void Copier::fill(const PdfObject& original, PdfObject& copy) {
    if (original.IsDictionary()) {
        for (const auto& [key, item] : original.GetDictionary().GetKeys())
            copy.GetDictionary().AddKey(key, copyValue(*item));
    } else if (original.IsArray()) {
        for (const PdfObject& item : original.GetArray()) copy.GetArray().push_back(copyValue(item));
    } else {
        static_cast<PdfVariant&>(copy) = copyValue(original);
    }
    if (original.HasStream()) *copy.GetStream() = *original.GetStream();
}

}  // namespace PdfPageCopy
