#include "net/JsonUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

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

// Builds the values of a text as the library's own reader does, handing each
// value at one level to the caller as soon as it is whole: level 0 is the
// whole text, level 1 each element of a top-level array. It counts the values
// and the nesting and looks for a Ctrl+C now and then. The values of what the
// caller keeps, with the array that holds them, and of the value being built
// may not together pass MaxValues; what the caller lets go no longer counts,
// so a long answer read element by element takes the memory of what is kept.
// The library's parse callback could count too, but with a callback the
// reader looks over the array it fills after every element: quadratic in its
// length.
class BoundedReader {
public:
    BoundedReader(int level, const std::function<bool(nlohmann::json&)>& take) : level(level), take(take) {}

    bool null() {
        return scalar([](Dom& dom) { return dom.null(); });
    }
    bool boolean(bool value) {
        return scalar([&](Dom& dom) { return dom.boolean(value); });
    }
    bool number_integer(nlohmann::json::number_integer_t value) {
        return scalar([&](Dom& dom) { return dom.number_integer(value); });
    }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) {
        return scalar([&](Dom& dom) { return dom.number_unsigned(value); });
    }
    bool number_float(nlohmann::json::number_float_t value, const std::string& text) {
        return scalar([&](Dom& dom) { return dom.number_float(value, text); });
    }
    bool string(std::string& value) {
        return scalar([&](Dom& dom) { return dom.string(value); });
    }
    bool binary(nlohmann::json::binary_t& value) {
        return scalar([&](Dom& dom) { return dom.binary(value); });
    }
    bool key(std::string& name) { return counted() && dom->key(name); }
    bool start_object(std::size_t size) {
        // Only an array can hold the elements handed over one by one.
        if (depth < level) return false;
        return opened() && dom->start_object(size);
    }
    bool start_array(std::size_t size) {
        if (depth < level) return holderOpened();
        return opened() && dom->start_array(size);
    }
    bool end_object() { return closed([](Dom& dom) { return dom.end_object(); }); }
    bool end_array() { return closed([](Dom& dom) { return dom.end_array(); }); }
    template <class Failure>
    bool parse_error(std::size_t, const std::string&, const Failure&) {
        return false;
    }

    // An element kept before is let go of: what it held no longer counts.
    void Release(std::size_t count) { kept -= std::min(kept, count); }

private:
    using Dom = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    // Values between two looks for Ctrl+C: a few milliseconds of reading.
    static constexpr std::size_t pollInterval = 16384;

    bool counted() {
        if (++values % pollInterval == 0) Cancel::Check();
        LastTooLarge = kept + ++building > MaxValues;
        return !LastTooLarge;
    }
    // A value of the level opens a new one to build.
    void begin() {
        if (depth != level) return;
        value = nlohmann::json();
        dom.emplace(value, false);
        building = 0;
    }
    // The array above the level is held for as long as the reading lasts.
    bool holderOpened() {
        if (!counted()) return false;
        kept += std::exchange(building, 0);
        return ++depth <= MaxDepth;
    }
    bool opened() {
        begin();
        return counted() && ++depth <= MaxDepth;
    }
    template <class Event>
    bool scalar(Event event) {
        if (depth < level) return false;
        begin();
        return counted() && event(*dom) && handOver();
    }
    template <class Event>
    bool closed(Event event) {
        if (--depth < level) return true;
        return event(*dom) && handOver();
    }
    // Hands the value over once it is whole, and counts it while it is kept.
    bool handOver() {
        if (depth != level) return true;
        dom.reset();
        if (take(value)) kept += building;
        building = 0;
        return true;
    }

    const int level;
    const std::function<bool(nlohmann::json&)>& take;
    std::optional<Dom> dom;
    nlohmann::json value;
    std::size_t values = 0, kept = 0, building = 0;
    int depth = 0;
};

// The reader of the ReadEach under way, for a take that lets go of what it kept.
BoundedReader* reading = nullptr;

// The values of a value as the reader counts them: each scalar, array,
// object and member once.
std::size_t valuesOf(const nlohmann::json& value) {
    std::size_t count = 1;
    if (value.is_object())
        for (const nlohmann::json& member : value) count += 1 + valuesOf(member);
    else if (value.is_array())
        for (const nlohmann::json& element : value) count += valuesOf(element);
    return count;
}

// Makes a reader the one under way for as long as it reads, also when a Ctrl+C ends the read.
class Reading {
public:
    explicit Reading(BoundedReader& reader) : outer(std::exchange(reading, &reader)) {}
    ~Reading() { reading = outer; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    BoundedReader* const outer;
};

bool readAt(int level, const std::string& text, const std::function<bool(nlohmann::json&)>& take) {
    LastTooLarge = false;
    BoundedReader reader(level, take);
    const Reading underWay(reader);
    return nlohmann::json::sax_parse(text, &reader);
}

}  // namespace

nlohmann::json Parse(const std::string& text) {
    nlohmann::json root;
    const auto keep = [&](nlohmann::json& value) {
        root = std::move(value);
        return true;
    };
    if (!readAt(0, text, keep)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return root;
}

bool ReadEach(const std::string& text, const std::function<bool(nlohmann::json&)>& take) {
    return readAt(1, text, take);
}

void Released(const nlohmann::json& element) {
    if (reading != nullptr) reading->Release(valuesOf(element));
}

bool ReadArray(const std::string& text, std::vector<nlohmann::json>& elements) {
    elements.clear();
    // Filled apart, so a text that fails or is cancelled half way gives none.
    std::vector<nlohmann::json> read;
    const auto keep = [&](nlohmann::json& element) {
        read.push_back(std::move(element));
        return true;
    };
    if (!ReadEach(text, keep)) return false;
    elements = std::move(read);
    return true;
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
            // An escaped control (\u0007, \u000e) is a control all the same once read.
            return Strings::ForScreen(value.get_ref<const std::string&>());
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
