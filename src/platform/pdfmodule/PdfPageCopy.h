#pragma once
// PdfPageCopy: the pages of another PDF, found and carried over into a
// document. Chart files come from outside services, so neither the size of
// their page tree nor the length of their chains of objects may decide how
// deep the program recurses or how much it allocates.

#include <podofo/podofo.h>

#include <map>
#include <string>
#include <vector>

namespace PdfPageCopy {

// Far above real chart files (a region's takeoff and alternate minimums run to
// a few hundred pages), yet small enough that importing them all stays quick.
inline constexpr std::size_t MaxPages = 2000;

// The page objects of the document in reading order, as its page tree holds
// them (whatever page count the tree claims); false with the reason when the
// tree has more than MaxPages pages or none at all.
bool ListPages(PoDoFo::PdfMemDocument& source, std::vector<PoDoFo::PdfObject*>& pages, std::string& problem);

// Copies pages with the objects they need into a document, each object once
// for as long as the same map of copied objects is kept, so the fonts and
// images that many pages share are carried over once. Other pages and the
// source's page tree are never pulled in: a reference to them becomes null.
class Copier {
public:
    Copier(PoDoFo::PdfMemDocument& source, PoDoFo::PdfVecObjects& target,
           std::map<PoDoFo::PdfReference, PoDoFo::PdfReference>& copied)
        : source(source), target(target), copied(copied) {}

    // The copy of the page, without a parent; the caller places it in its page tree.
    PoDoFo::PdfObject* CopyPage(PoDoFo::PdfObject& page);

private:
    PoDoFo::PdfVariant copyValue(const PoDoFo::PdfVariant& value);
    PoDoFo::PdfVariant copyReference(const PoDoFo::PdfReference& reference);
    void fill(const PoDoFo::PdfObject& original, PoDoFo::PdfObject& copy);

    PoDoFo::PdfMemDocument& source;
    PoDoFo::PdfVecObjects& target;
    std::map<PoDoFo::PdfReference, PoDoFo::PdfReference>& copied;
    // Objects whose copy exists but is not filled yet, worked through in a
    // loop, so a chain of references never deepens the call stack.
    std::vector<std::pair<const PoDoFo::PdfObject*, PoDoFo::PdfObject*>> unfilled;
};

}  // namespace PdfPageCopy
