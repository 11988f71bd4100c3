#pragma once
// RouteCornerCases: routes that meet an advisory area only at its corners or
// along its sides, whole and split, with the legs every command that tests a
// route against an outline must name. A leg that runs through the inside
// touches the area however it enters, and a path gives the same legs whole or
// split, also when the split point lies on the outline.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace RouteCornerCases {

using Outline = std::vector<std::pair<double, double>>;

// Corners at 40N 100W, 41N 99W, 42N 100W and 41N 101W.
inline const Outline diamond{{40, -100}, {41, -99}, {42, -100}, {41, -101}};
// The one-degree square from 36N 90W to 37N 89W.
inline const Outline square{{36, -90}, {36, -89}, {37, -89}, {37, -90}};

struct Case {
    const char* name;
    const Outline& outline;
    // The waypoints as a saved route holds them: latitude,longitude pairs joined by blanks.
    const char* route;
    // The legs that meet the area, numbered from 1.
    std::vector<int> legs;
};

inline const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"through two corners, whole", diamond, "39,-100 43,-100", {1}},
        {"through two corners, split inside", diamond, "39,-100 41,-100 43,-100", {1, 2}},
        {"through two corners, split at a corner", diamond, "39,-100 40,-100 43,-100", {1, 2}},
        {"along a diagonal, corner to corner", square, "37,-90 36,-89", {1}},
        {"along a diagonal, split in the middle", square, "37,-90 36.5,-89.5 36,-89", {1, 2}},
        {"along a diagonal, from outside to outside", square, "38,-91 35,-88", {1}},
        {"along a side", square, "35,-90 38,-90", {1}},
        {"past one corner only", diamond, "40,-102 40,-98", {1}},
        {"beside a corner", diamond, "39,-98.9 43,-98.9", {}},
        {"second leg through two corners", diamond, "30,-110 39,-100 43,-100", {2}},
    };
    return cases;
}

// The waypoints of a case's route, in order.
inline Outline Waypoints(const Case& c) {
    Outline points;
    std::istringstream words(c.route);
    std::string word;
    while (words >> word) {
        const std::size_t comma = word.find(',');
        points.emplace_back(std::stod(word.substr(0, comma)), std::stod(word.substr(comma + 1)));
    }
    return points;
}

// The outline as the services send it: objects with "lat" and "lon", the
// first corner repeated at the end.
inline std::string CoordsJson(const Outline& outline) {
    std::string json = "[";
    Outline closed = outline;
    closed.push_back(outline.front());
    for (const auto& [lat, lon] : closed) {
        if (json.size() > 1) json += ",";
        json += R"({"lat":)" + std::to_string(lat) + R"(,"lon":)" + std::to_string(lon) + "}";
    }
    return json + "]";
}

}  // namespace RouteCornerCases
