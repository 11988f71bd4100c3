// Feeds arbitrary answers to the JSON reader that hands an answer's records
// over one by one, with a keeper that keeps every other record and drops the
// rest, as the views keep only the records they show: each record handed over
// must be the element a whole parse of the text finds at its place, each kept
// record must stay that element after the reader has gone on, and a text that
// is no array within the depth bound must be refused. A keeper that holds
// only the latest record, letting go of the one before as it says it does,
// must leave the reader refusing exactly what it refuses when nothing is kept.
// The whole reader must agree with the same parse.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "net/JsonUtil.h"

namespace {

using FuzzSupport::Require;

// The containers on the longest path down from the value, the value among them.
int containerDepth(const nlohmann::json& value) {
    if (!value.is_structured()) return 0;
    int deepest = 0;
    for (const nlohmann::json& inner : value) deepest = std::max(deepest, containerDepth(inner));
    return deepest + 1;
}

void checkRecords(const std::string& text, const nlohmann::json& whole, bool readable) {
    std::vector<nlohmann::json> handed;
    std::vector<nlohmann::json> kept;
    const bool read = JsonUtil::ReadEach(text, [&](nlohmann::json& record) {
        handed.push_back(record);
        if (handed.size() % 2 == 0) return false;
        kept.push_back(std::move(record));
        return true;
    });
    Require(!JsonUtil::LastTooLarge, "a short text counted as too large", text);
    Require(read == (readable && whole.is_array()), "records read unless the text is an array", text);
    if (!read) return;
    Require(handed.size() == whole.size(), "a record lost or added", text);
    for (std::size_t i = 0; i < handed.size(); ++i) Require(handed[i] == whole[i], "a record handed over changed", text);
    for (std::size_t i = 0; i < kept.size(); ++i) Require(kept[i] == whole[2 * i], "a kept record changed", text);
}

// Keeping only the latest record, each one before released, counts as keeping none.
void checkReleased(const std::string& text) {
    const bool readKeepingNone = JsonUtil::ReadEach(text, [](nlohmann::json&) { return false; });
    const bool tooLargeKeepingNone = JsonUtil::LastTooLarge;
    nlohmann::json latest;
    const bool read = JsonUtil::ReadEach(text, [&](nlohmann::json& record) {
        JsonUtil::Released(latest);
        latest = std::move(record);
        return true;
    });
    Require(read == readKeepingNone, "records released still count, or count for less", text);
    Require(JsonUtil::LastTooLarge == tooLargeKeepingNone, "released records change what is too large", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json whole = nlohmann::json::parse(text, nullptr, false);
    const bool readable = !whole.is_discarded() && containerDepth(whole) <= JsonUtil::MaxDepth;
    checkRecords(text, whole, readable);
    checkReleased(text);
    const nlohmann::json bounded = JsonUtil::Parse(text);
    Require(bounded.is_discarded() != readable, "the whole reader refuses what it may read", text);
    Require(!readable || bounded == whole, "the whole reader reads otherwise", text);
    return 0;
}
