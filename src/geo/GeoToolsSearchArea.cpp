// GeoTools: the search-area options of the listing commands, --bbox or --near
// with --radius, turned into the query box of the data service.
#include <algorithm>
#include <cmath>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/NumberText.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/GeoTools.h"
#include "geo/GeoToolsArea.h"

namespace GeoTools {
namespace {

constexpr double defaultRadiusNM = 25;

// The four corners in the order typed, lat0,lon0,lat1,lon1; false after a refusal.
bool boxFromOption(const ParsedCommand& cmd, std::string& box) {
    std::vector<std::string> parts = Strings::Split(cmd.Value("bbox", ""), ',');
    for (std::string& part : parts) part = Strings::Trim(part);
    bool wellFormed = parts.size() == 4;
    for (const std::string& part : parts) wellFormed = wellFormed && ParsedCommand::IsNumber(part);
    if (!wellFormed) {
        ShellFormat::Warn("--bbox requires four numbers: lat0,lon0,lat1,lon1");
        return false;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool latitude = i % 2 == 0;
        if (std::fabs(ParsedCommand::ToDouble(parts[i])) > (latitude ? 90 : 180)) {
            ShellFormat::Warn("--bbox: " + parts[i] + " is not a valid " +
                 (latitude ? "latitude (-90 to 90)" : "longitude (-180 to 180)") + ". The box is lat0,lon0,lat1,lon1.");
            return false;
        }
    }
    // The service reads the corners as the numbers read, in plain digits: 3.6e1 goes as 36.
    for (std::string& part : parts) part = NumberText::PlainDigits(part);
    box = Strings::Join(parts, ",");
    return true;
}

}  // namespace

std::string RadiusText(double radiusNM) {
    // A typed radius may carry any number of digits; the figure shown does not.
    // A radius beyond the farthest two places can lie takes in the whole
    // globe, and searches just as that farthest distance does.
    const double hundredths = std::round(std::min(radiusNM, FarthestApartNM) * 100) / 100;
    const double shown = std::isfinite(hundredths) ? hundredths : radiusNM;
    if (shown == std::floor(shown)) return TextUtil::Fixed(shown, 0);
    return Strings::PlainNumber(shown);
}

bool SearchArea(const ParsedCommand& cmd, SearchBox& area) {
    area = SearchBox{};
    if (cmd.Has("bbox")) return boxFromOption(cmd, area.box);
    if (!cmd.Has("near")) return true;

    const std::string place = cmd.Value("near", "");
    std::string label;
    double lat = 0, lon = 0;
    if (!ResolvePoint(place, lat, lon, label)) {
        SayNotLocated(place);
        return false;
    }
    if (!CommandParser::CheckPositive(cmd, "radius")) return false;
    const double radius = cmd.DoubleValue("radius", defaultRadiusNM);
    if (radius <= 0) {
        ShellFormat::Warn("--radius must be greater than zero.");
        return false;
    }
    area = {BoundingBox(lat, lon, radius), true, lat, lon, radius};
    return true;
}

}  // namespace GeoTools
