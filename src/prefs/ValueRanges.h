#pragma once
// ValueRanges: what a number from a weather service, a station list or a stored
// row can be. A value outside its quantity's range (or no number at all) is
// missing: it is never shown and never goes into a derived figure.

#include <optional>
#include <string>
#include <string_view>

namespace ValueRanges {

// The lowest and highest value a quantity can have, both allowed.
struct Range {
    double lowest;
    double highest;
};

// Air temperatures in degrees Celsius, beyond every record ever measured.
inline constexpr Range Temperature{-100, 70};
// Wind directions in degrees true, and wind speeds and gusts in knots.
inline constexpr Range WindDirection{0, 360};
inline constexpr Range WindSpeed{0, 300};
// Visibility in statute miles.
inline constexpr Range Visibility{0, 200};
// Altimeter settings in inches of mercury, sea-level pressure and its
// three-hour change in millibars (the altimeter also in hectopascals, as the
// JSON reports give it).
inline constexpr Range Altimeter{25, 35};
inline constexpr Range AltimeterHectopascals{846, 1186};
inline constexpr Range SeaLevelPressure{850, 1100};
inline constexpr Range PressureTendency{-50, 50};
// Precipitation amounts and snow depth in inches.
inline constexpr Range Precipitation{0, 100};
inline constexpr Range SnowDepth{0, 1000};
// Cloud bases and vertical visibility in feet above ground, and the
// altitudes of advisories over the same span in hundreds of feet (120 is 12,000 ft).
inline constexpr Range Height{0, 100000};
inline constexpr Range AltitudeHundreds{Height.lowest / 100, Height.highest / 100};
// Positions in degrees, and field elevations in metres.
inline constexpr Range Latitude{-90, 90};
inline constexpr Range Longitude{-180, 180};
inline constexpr Range Elevation{-500, 9000};
// Navaid frequencies: MHz for VORs, kHz for NDBs.
inline constexpr Range Frequency{0, 2000};

// Typed figures: a true airspeed in knots as aircraft profiles hold it, and
// one a trip is planned with (distance, fuel), bounded above only by the
// number check of the options. Under a knot no trip ends in a time that can
// be written.
inline constexpr Range Speed{1, 1999};
inline constexpr Range TripSpeed{1, 10000000};
// The least crosswind limit in knots: the limit is written in whole knots,
// so one under a knot would read "over the 0 kt limit".
inline constexpr double LeastCrosswindLimit = 1;

// Whether the value is a number within the range.
bool Holds(Range range, double value);
// A visibility as the services write it ("10+", "6+", 1.5), within its range.
bool IsVisibility(std::string_view text);
// The refusal of a typed figure outside its range, in the words aircraft
// profiles use: "The speed (knots) must be between 1 and 1999, but 0.5 was given."
std::string Refusal(const std::string& description, Range range, const std::string& typed);
// The number of a text a service sent when it is a plain decimal (sign,
// digits, point) of at most 12 digits within the range; nothing for any other
// text: an exponent, nan, a hexadecimal form or 300 digits is no reading of
// an instrument, and would be shown as it came.
std::optional<double> Checked(std::string_view text, Range range);
// A service's text where a figure or a word can stand (an altitude of 120, or
// SFC): a word as it came, a figure only when Checked; "" for a number in any
// other form (1E+300, nan, 0x1p3, 300 digits), which is missing.
std::string WordOrChecked(std::string_view text, Range range);

}  // namespace ValueRanges
