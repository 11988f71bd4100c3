#include "advisories/AdvisoryListing.h"

#include <unordered_set>
#include <vector>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/AreaFilter.h"
#include "geo/GeoToolsArea.h"
#include "net/ArrayAnswer.h"
#include "net/JsonUtil.h"
#include "net/WebData.h"

namespace AdvisoryListing {
namespace {

constexpr double defaultRadiusNM = 25.0;

struct Selected {
    nlohmann::json advisory;
    std::string why;
};

// The advisory's outline lies in the command's area; why says how. Without an
// area every advisory applies; with one, an advisory without an outline does not.
bool inArea(const AreaFilter::Area& area, const nlohmann::json& advisory, std::string& why) {
    why.clear();
    if (!AreaFilter::Active(area)) return true;
    std::vector<double> latitudes, longitudes;
    if (!AreaFilter::PolygonOf(advisory, latitudes, longitudes)) return false;
    return AreaFilter::AppliesToArea(area, latitudes, longitudes, why, GeoTools::IsLine(advisory));
}

std::vector<Selected> select(const std::vector<nlohmann::json>& elements, const Product& product,
                             const AreaFilter::Area& area, std::int64_t limit) {
    std::vector<Selected> selected;
    std::unordered_set<std::string> rawTexts;
    for (const nlohmann::json& element : elements) {
        // A repeated text, in any letter case, is dropped whatever became of its first copy.
        if (product.dropRepeatedText &&
            !rawTexts.insert(Strings::ToUpper(JsonUtil::Text(element, product.rawMember, ""))).second)
            continue;
        if (product.wanted && !product.wanted(element)) continue;
        std::string why;
        if (!inArea(area, element, why)) continue;
        selected.push_back({element, why});
        if (limit > 0 && static_cast<std::int64_t>(selected.size()) >= limit) break;
    }
    return selected;
}

void printJson(const std::vector<Selected>& selected) {
    nlohmann::json array = nlohmann::json::array();
    for (const Selected& entry : selected) array.push_back(entry.advisory);
    ConsoleOut::WriteLine(array.dump());
}

void printNothingSelected(const Product& product, const AreaFilter::Area& area) {
    std::string line = product.nothingSelected;
    if (AreaFilter::Active(area)) line += " " + AreaFilter::Description(area);
    TextUtil::WriteLineFitted(line + product.nothingSelectedEnd + ".");
}

void printSelected(const std::vector<Selected>& selected, const Product& product, const AreaFilter::Area& area) {
    if (AreaFilter::Active(area))
        TextUtil::Heading(product.headingStart + Strings::ToUpper(AreaFilter::Description(area)));
    for (const Selected& entry : selected) {
        WebData::PrintRaw(JsonUtil::Text(entry.advisory, product.rawMember, ""));
        if (!entry.why.empty()) ShellFormat::PrintGray("  " + entry.why + ConsoleOut::LineEnd);
        ConsoleOut::WriteLine();
    }
    ConsoleOut::WriteLine(std::to_string(selected.size()) + (selected.size() == 1 ? " advisory." : " advisories."));
}

}  // namespace

bool Chosen(const ParsedCommand& cmd) {
    for (const char* name : {"near", "route", "state", "radius", "json", "limit"})
        if (cmd.Has(name)) return true;
    return false;
}

void Show(const ParsedCommand& cmd, const Product& product) {
    AreaFilter::Area area;
    if (!AreaFilter::Prepare(cmd, defaultRadiusNM, true, area)) return;
    WebData::Answer answer;
    if (!WebData::Retrieve(product.path, product.emptyMessage, answer)) return;
    std::vector<nlohmann::json> elements;
    // An advisory carries its raw text, which the listing shows. A broken
    // answer, or a list of values of which not one is an advisory, is a
    // failure, never "none in effect" nor an empty array.
    const auto isAdvisory = [&product](const nlohmann::json& element) {
        return JsonUtil::Member(element, product.rawMember) != nullptr;
    };
    if (!ArrayAnswer::ReadRecords(answer, elements, isAdvisory)) return;

    const std::vector<Selected> selected = select(elements, product, area, cmd.IntegerValue("limit", 0));
    if (cmd.Has("json")) printJson(selected);
    else if (selected.empty()) printNothingSelected(product, area);
    else printSelected(selected, product, area);
}

}  // namespace AdvisoryListing
