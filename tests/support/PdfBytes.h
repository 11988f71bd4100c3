#pragma once
// PdfBytes: PDF files written byte by byte in a test, for shapes no PDF
// writer makes: pages inheriting from their page tree, and the hostile files
// a chart service might send (long chains of objects, deep nesting, page
// counts that the file does not hold).

#include <zlib.h>

#include <string>
#include <vector>

namespace PdfBytes {

// A file of these objects (numbered from 1, the first the catalog) with its
// cross-reference table.
inline std::string Make(const std::vector<std::string>& objects) {
    std::string body = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(body.size());
        body += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = body.size();
    body += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        const std::string number = std::to_string(offset);
        body += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    return body + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

// A stream object's text: its dictionary entries and its data.
inline std::string Stream(const std::string& entries, const std::string& data) {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

inline std::string Deflated(const std::string& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
             static_cast<uLong>(text.size()));
    packed.resize(size);
    return packed;
}

// Objects 1 and 2: the catalog and a page tree of the given kids claiming count pages.
inline std::vector<std::string> Tree(const std::string& kids, long long count) {
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>"};
}

// One page (object 3) whose resources hold the given value.
inline std::string PageWith(const std::string& resources, const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects = Tree("3 0 R", 1);
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + resources + " >>");
    objects.insert(objects.end(), more.begin(), more.end());
    return Make(objects);
}

// A page whose resources start a chain of objects, each referring to the next.
inline std::string Chain(int length) {
    std::vector<std::string> links;
    for (int i = 0; i < length; ++i)
        links.push_back(i + 1 < length ? "<< /Next " + std::to_string(i + 5) + " 0 R >>" : "<< >>");
    return PageWith("<< /First 4 0 R >>", links);
}

// Dictionaries nested depth levels deep, as text.
inline std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<< /A ";
    text += "1";
    for (int i = 0; i < depth; ++i) text += " >>";
    return text;
}

// A page tree of the given pages, each with the same small content.
inline std::string Pages(int count, long long claimed) {
    std::string kids;
    for (int i = 0; i < count; ++i) kids += std::to_string(i + 4) + " 0 R ";
    std::vector<std::string> objects = Tree(kids, claimed);
    objects.push_back(Stream("", "0 0 1 rg 20 20 100 100 re f"));
    for (int i = 0; i < count; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 3 0 R >>");
    return Make(objects);
}

}  // namespace PdfBytes
