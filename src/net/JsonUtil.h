#pragma once
// JsonUtil: tolerant access to the JSON rows of the data services. Nothing
// here throws: a body that is not JSON is said to be so, a missing or null
// member gives the caller's default. Keys match ignoring letter case.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace JsonUtil {

// Deeper nesting than any real answer has; a deeper text is not read at all,
// since copying or printing it would exhaust the stack.
inline constexpr int MaxDepth = 64;
// More values (scalars, arrays, objects and members, each counted once) held
// at once than any real answer needs: about 5 MB of reports. A text read whole
// with more, or read element by element keeping more, is not read at all,
// since its values alone could take more memory than the program may (an
// empty object or text takes some 120 bytes).
inline constexpr std::size_t MaxValues = 600000;

// Whether the last Parse or ReadEach refused its text for holding more than
// MaxValues values: an answer too large to read, not one the service garbled.
inline bool LastTooLarge = false;

// The JSON value of a text, read in time linear in its length (a Ctrl+C
// cancels a long read); a discarded value when the text is not JSON, nests
// deeper than MaxDepth or holds more than MaxValues values.
nlohmann::json Parse(const std::string& text);

// Hands each element of a top-level JSON array to take as soon as it is read,
// in order; take answers whether it keeps the element (it may move it away).
// True once the whole text was read as an array; false for anything else, or
// when the values of the kept elements and the one being read pass MaxValues
// (LastTooLarge), and then the elements already handed over must be dropped.
bool ReadEach(const std::string& text, const std::function<bool(nlohmann::json&)>& take);
// Called by a take of ReadEach before it lets go of an element it kept
// earlier (to keep the one handed over in its place): the values of that
// element no longer count against MaxValues. Does nothing outside a ReadEach.
void Released(const nlohmann::json& element);

// Whether the text is a JSON array, with its elements in order (none for
// "[]"); false with no elements for anything else (not JSON, nested too deep,
// too many values, an object), which a caller must not take for an empty answer.
bool ReadArray(const std::string& text, std::vector<nlohmann::json>& elements);

// A member as text (numbers with exponents written out); the default when the
// row or member is missing or null. A row that is not an object counts as missing.
std::string Text(const nlohmann::json& row, const std::string& key, const std::string& fallback);

// A member as a number (a text of digits counts); the default otherwise.
double Number(const nlohmann::json& row, const std::string& key, double fallback);
// The same, but a number outside lowest to highest (inclusive) also gives the
// default: a value the field cannot hold counts as missing.
double NumberWithin(const nlohmann::json& row, const std::string& key, double lowest, double highest,
                    double fallback);

// A member that is an array, as the texts of its elements.
std::vector<std::string> Strings(const nlohmann::json& row, const std::string& key);

// A number written with an exponent (1.25E+7) as plain decimal text; other texts unchanged.
std::string PlainNumber(const std::string& text);

// The member with the key, exact or else ignoring letter case; nullptr when absent.
const nlohmann::json* Member(const nlohmann::json& row, const std::string& key);

// The text form of a JSON value: a text as it is but for its control
// characters (Strings::Printable, Strings::WithoutControls), numbers in
// decimal digits, true or false, "" for null, objects and arrays as compact JSON.
std::string TextForm(const nlohmann::json& value);

}  // namespace JsonUtil
