#include "net/JsonUtil.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/Cancel.h"

namespace JsonUtil {
namespace {

// The shortest text that reads back as the same number: plain digits when
// that is no longer than the exponent form.
std::string shortestText(double value) {
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

bool readsAsNumber(const std::string& text, double& value) {
    static const Regex decimal("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$");
    if (!decimal.IsMatch(text)) return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

// Builds the value of a text as the library's own reader does, while it
// counts the values and the nesting and looks for a Ctrl+C now and then. The
// library's parse callback could count too, but with a callback the reader
// looks over the array it fills after every element: quadratic in its length.
class BoundedReader {
public:
    explicit BoundedReader(nlohmann::json& root) : dom(root, false) {}

    bool null() { return counted() && dom.null(); }
    bool boolean(bool value) { return counted() && dom.boolean(value); }
    bool number_integer(nlohmann::json::number_integer_t value) { return counted() && dom.number_integer(value); }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) { return counted() && dom.number_unsigned(value); }
    bool number_float(nlohmann::json::number_float_t value, const std::string& text) {
        return counted() && dom.number_float(value, text);
    }
    bool string(std::string& value) { return counted() && dom.string(value); }
    bool binary(nlohmann::json::binary_t& value) { return counted() && dom.binary(value); }
    bool key(std::string& name) { return counted() && dom.key(name); }
    bool start_object(std::size_t size) { return opened() && dom.start_object(size); }
    bool start_array(std::size_t size) { return opened() && dom.start_array(size); }
    bool end_object() {
        --depth;
        return dom.end_object();
    }
    bool end_array() {
        --depth;
        return dom.end_array();
    }
    template <class Failure>
    bool parse_error(std::size_t position, const std::string& token, const Failure& failure) {
        return dom.parse_error(position, token, failure);
    }

private:
    // Values between two looks for Ctrl+C: a few milliseconds of reading.
    static constexpr std::size_t pollInterval = 16384;

    bool counted() {
        if (++values % pollInterval == 0) Cancel::Check();
        LastTooLarge = values > MaxValues;
        return !LastTooLarge;
    }
    bool opened() { return counted() && ++depth <= MaxDepth; }

    nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom;
    std::size_t values = 0;
    int depth = 0;
};

}  // namespace

nlohmann::json Parse(const std::string& text) {
    nlohmann::json root;
    LastTooLarge = false;
    BoundedReader reader(root);
    if (!nlohmann::json::sax_parse(text, &reader)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return root;
}

bool ReadArray(const std::string& text, std::vector<nlohmann::json>& elements) {
    elements.clear();
    nlohmann::json parsed = Parse(text);
    if (!parsed.is_array()) return false;
    // Taken over whole: a copy of a large answer's elements would double its memory.
    elements = std::move(parsed.get_ref<nlohmann::json::array_t&>());
    return true;
}

std::vector<nlohmann::json> ParseArray(const std::string& text) {
    std::vector<nlohmann::json> rows;
    ReadArray(text, rows);
    return rows;
}

const nlohmann::json* Member(const nlohmann::json& row, const std::string& key) {
    if (!row.is_object()) return nullptr;
    auto exact = row.find(key);
    if (exact != row.end()) return &*exact;
    // The services are not consistent about the case of their keys.
    for (auto member = row.begin(); member != row.end(); ++member)
        if (Strings::EqualsNoCase(member.key(), key)) return &*member;
    return nullptr;
}

std::string TextForm(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return Strings::Printable(value.get_ref<const std::string&>());
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return shortestText(value.get<double>());
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
            return "";
        default:
            return Strings::Printable(value.dump());
    }
}

std::string Text(const nlohmann::json& row, const std::string& key, const std::string& fallback) {
    const nlohmann::json* member = Member(row, key);
    if (member == nullptr || member->is_null()) return fallback;
    return PlainNumber(TextForm(*member));
}

double Number(const nlohmann::json& row, const std::string& key, double fallback) {
    double value = 0;
    return readsAsNumber(Text(row, key, ""), value) ? value : fallback;
}

double NumberWithin(const nlohmann::json& row, const std::string& key, double lowest, double highest,
                    double fallback) {
    const double value = Number(row, key, fallback);
    return value >= lowest && value <= highest ? value : fallback;
}

std::vector<std::string> Strings(const nlohmann::json& row, const std::string& key) {
    std::vector<std::string> texts;
    const nlohmann::json* member = Member(row, key);
    if (member == nullptr || !member->is_array()) return texts;
    for (const auto& element : *member) texts.push_back(TextForm(element));
    return texts;
}

std::string PlainNumber(const std::string& text) {
    static const Regex withExponent("^-?\\d+(\\.\\d+)?[eE][+-]?\\d+$");
    if (!withExponent.IsMatch(text)) return text;
    double value = std::strtod(text.c_str(), nullptr);
    // Five decimals; a value this large has none, and scaling it would only add error.
    double rounded = std::fabs(value) < 1e15 ? std::round(value * 100000.0) / 100000.0 : value;
    if (!std::isfinite(rounded)) return text;
    if (std::fabs(rounded) >= 1e15) return shortestText(rounded);
    if (rounded == std::floor(rounded)) return std::to_string(static_cast<std::int64_t>(rounded));
    // Written out in full: 0.00001, not 1e-05.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    return std::string(buffer, written.ptr);
}

}  // namespace JsonUtil
