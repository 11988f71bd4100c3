// The manual against the commands: for each numeric option the page's unit,
// default and range, and for each option with a fixed set of values the
// page's list, are what the command itself prints in its refusals, headings
// and notes, so a change to either shows here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Regex.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "manual/ManPages.h"
#include "support/ProgramSession.h"

namespace {

using FakeServices::Reply;

// One fact is checked from both sides: the page's text for the option must contain every pageSays
// string, and the output of line must contain commandSays.
struct Case {
    const char* page;
    const char* option;         // as the page lists it, for example "-d, --distance=VALUE"
    std::vector<const char*> pageSays;
    const char* line;           // a command line whose output shows the same fact
    // This is matched against the line's output after wrapped lines have been joined back into
    // one.
    const char* commandSays;
};

// The outputs come back in table order, after the output of the route setup line. "pirep KTRI"
// gets its report only from the fake server's URL with age=6 and distance=100, so that query
// string is where the page's defaults are checked.
const Case cases[] = {
    // pirep: the distance around stations is statute miles, the radius nautical.
    {"pirep", "-d, --distance=VALUE", {"statute miles", "default 100"}, "pirep KTRI",
     "PILOT REPORTS WITHIN 100 SM OF KTRI"},
    {"pirep", "-h, --hours=VALUE", {"default 6"}, "pirep KTRI", "TRI UA /OV TRI/TM 1450/FL080/TP C172/TB NEG"},
    {"pirep", "-r, --radius=VALUE", {"nautical miles"}, "pirep --near KTRI -r 0",
     "Option --radius must be greater than zero"},
    // metar
    {"metar", "-h, --hours=VALUE", {"default 0, the latest report only"}, "metar -h -3 KTRI",
     "showing the latest observation only"},
    {"metar", "-h, --hours=VALUE", {"a larger number shows the last 96 hours"}, "metar -h 200 KTRI",
     "showing the last 96 hours"},
    {"metar", "--limit=VALUE", {"crosswind limit in knots"}, "metar --limit 0 --runway KTRI",
     "--limit needs a crosswind in knots greater than zero"},
    {"metar", "--radius=VALUE", {"nautical miles", "default 25 for --near"}, "metar --near KTRI",
     "Within 25 NM of KTRI, nearest first"},
    {"metar", "--radius=VALUE", {"30 for --route"}, "metar --route far", "No station within 30 NM of"},
    {"taf", "--limit=VALUE", {"crosswind limit in knots"}, "taf --limit 0 --runway KTRI",
     "--limit needs a crosswind in knots greater than zero"},
    // aircraft: each figure's unit is in its refusal.
    {"aircraft", "-s, --speed=VALUE", {"knots"}, "aircraft add t1 --speed 0", "The speed (knots) must be"},
    {"aircraft", "-b, --burn=VALUE", {"gallons per hour"}, "aircraft add t1 --burn 0",
     "The fuel burn (gallons per hour) must be"},
    {"aircraft", "-f, --fuel=VALUE", {"gallons"}, "aircraft add t1 --fuel 0", "The usable fuel (gallons) must be"},
    {"aircraft", "-r, --reserve=VALUE", {"minutes"}, "aircraft add t1 --reserve 0", "The reserve (minutes) must be"},
    {"aircraft", "-t, --taxi=VALUE", {"gallons"}, "aircraft add t1 --taxi 0", "The taxi fuel (gallons) must be"},
    {"aircraft", "--climb=VALUE", {"feet per minute"}, "aircraft add t1 --climb 10",
     "The rate of climb (feet per minute) must be"},
    // fuel
    {"fuel", "-r, --reserve=VALUE", {"minutes", "default 45"}, "fuel -d 100 -s 100 -b 10",
     "Reserve:        7.5 gal (45 min at cruise burn)"},
    {"fuel", "-d, --distance=VALUE", {"nautical miles"}, "fuel -d -5 -s 100 -b 10", "Option --distance cannot be negative"},
};

// The options whose values are words: a wrong one is refused with the list of the valid ones.
const Case choiceCases[] = {
    {"airsigmet", "-t, --type=VALUE", {"airmet or sigmet"}, "airsigmet -t x", "Valid values: sigmet, airmet."},
    {"airsigmet", "-z, --hazard=VALUE", {"(conv, turb, ice, ifr)"}, "airsigmet -z x",
     "Valid values: conv, turb, ice, ifr."},
    {"cwa", "-z, --hazard=VALUE", {"(ts, turb, ice, ifr, pcpn, unk)"}, "cwa -z x",
     "Valid values: ts, turb, ice, ifr, pcpn, unk."},
    {"isigmet", "-z, --hazard=VALUE", {"(ts, turb, mtw, ice, ds, ss, tc, va)"}, "isigmet -z x",
     "Valid values: ts, turb, mtw, ice, ds, ss, tc, va."},
    {"gairmet", "-p, --product=VALUE", {"(sierra, tango, zulu)"}, "gairmet -p x", "Valid values: sierra, tango, zulu."},
    {"gairmet", "-z, --hazard=VALUE", {"(turb-hi, turb-lo, llws, sfc_wind, ifr, mtn_obs, ice, fzlvl)"}, "gairmet -z x",
     "Valid values: turb-hi, turb-lo, llws, sfc_wind, ifr, mtn_obs, ice, fzlvl."},
    {"gairmet", "-f, --fore=VALUE", {"(0, 3, 6, 9 or 12)"}, "gairmet -f 1", "Valid values: 0, 3, 6, 9, 12."},
    {"areafcst", "-r, --region=VALUE",
     {"(aknorth, akcentral, akaleutian, aksouth, aksouthwest, aksoutheast, akpanhandle)"}, "areafcst -r x",
     "Valid values: aknorth, akcentral, akaleutian, aksouth, aksouthwest, aksoutheast, akpanhandle."},
    {"pirep", "-i, --intensity=VALUE", {"(lgt, mod, sev)"}, "pirep -i x KTRI", "Valid values: lgt, mod, sev."},
    {"pirep", "--type=VALUE", {"turb, ice, cloud, wx, wind, temp, shear, urgent"}, "pirep --type x KTRI",
     "Valid values: turb, ice, cloud, wx, wind, temp, shear, urgent."},
    {"windtemp", "-l, --level=VALUE", {"low or high"}, "windtemp KTRI -l x", "Valid values: low, high."},
    {"obstacle", "--sort=VALUE", {"name, type, position, msl, agl, agl/nm", "distance (with --near)", "route (with --route)"},
     "obstacle --near KTRI --sort x", "Use name, type, position, msl, agl, agl/nm (with --near or --route), distance"},
};

// A numeric option: the page's words for the values it takes, a command line
// that uses it ({v} stands for the value, {n} for a number that makes each line's
// name its own), and the refusals of a value below and above them.
struct Numeric {
    const char* page;
    const char* option;
    // These exact words must appear in the page's text for the option. Unless triedAs is set,
    // boundsOf also parses them to choose the values to probe.
    const char* range;
    const char* line;
    // The text expected in the output when a probe lies below the range. A probe counts as below
    // when it is less than the lowest value plus 0.5.
    const char* belowRefusal;
    const char* aboveRefusal;  // nullptr when nothing is too large
    // The range as the line tries it, when the page's bound is another option's
    // value ("the airspeed less 1" with -s 120 is 119).
    const char* triedAs = nullptr;
    // A line run before each try, so that every try meets the same state.
    const char* setup = nullptr;

    // The range that the probes are built from: triedAs when it is set, otherwise range.
    const char* Tried() const { return triedAs != nullptr ? triedAs : range; }
};

// Shared wordings, so that every option of the same kind has to say its range in the same words.
const char* const radius = "more than 0, up to 10,000,000";
const char* const count = "1 to 10,000,000, a fraction dropped";
const char* const signedNumber = "-10,000,000 to 10,000,000";
// boundsOf skips the "feet or FL, " prefix, which leaves 0 and 60,000 as the bounds, both taken.
const char* const altitude = "feet or FL, 0 to 60,000";

// Each entry gives five probes, or four when the range has no top ("1 or more"). Options whose
// bounds depend on other options or on stored data carry triedAs, and carry setup when a route or
// dataset has to exist first.
const Numeric numericOptions[] = {
    {"aircraft", "-s, --speed=VALUE", "1 to 1,999", "aircraft add a{n} --speed {v}",
     "The speed (knots) must be between 1 and 1999", "The speed (knots) must be between 1 and 1999"},
    {"aircraft", "-b, --burn=VALUE", "0.1 to 1,000", "aircraft add a{n} --burn {v}",
     "The fuel burn (gallons per hour) must be between 0.1 and 1000",
     "The fuel burn (gallons per hour) must be between 0.1 and 1000"},
    {"aircraft", "-f, --fuel=VALUE", "0.1 to 100,000", "aircraft add a{n} --fuel {v}",
     "The usable fuel (gallons) must be between 0.1 and 100000",
     "The usable fuel (gallons) must be between 0.1 and 100000"},
    {"aircraft", "-r, --reserve=VALUE", "1 to 600", "aircraft add a{n} --reserve {v}",
     "The reserve (minutes) must be between 1 and 600", "The reserve (minutes) must be between 1 and 600"},
    {"aircraft", "-t, --taxi=VALUE", "0.1 to 1,000", "aircraft add a{n} --taxi {v}",
     "The taxi fuel (gallons) must be between 0.1 and 1000", "The taxi fuel (gallons) must be between 0.1 and 1000"},
    {"aircraft", "--climb=VALUE", "50 to 20,000", "aircraft add a{n} --climb {v}",
     "The rate of climb (feet per minute) must be between 50 and 20000",
     "The rate of climb (feet per minute) must be between 50 and 20000"},
    {"aircraft", "-c, --ceiling=VALUE", "feet or FL, more than 0, up to 60,000", "aircraft add a{n} --ceiling {v}",
     "is not an altitude for --ceiling", "is not an altitude for --ceiling"},
    {"aircraft", "-l, --altitude=VALUE", "feet or FL, more than 0, up to 60,000", "aircraft add a{n} --altitude {v}",
     "is not an altitude for --altitude", "is not an altitude for --altitude"},
    {"airport", "-r, --radius=VALUE", radius, "airport --near KTRI -r {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"airport", "--limit=VALUE", count, "airport --near KTRI --limit {v}",
     "Option --limit needs a whole number of at least 1", "Option --limit is out of range"},
    {"info", "-r, --radius=VALUE", radius, "info --near KTRI -r {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"info", "--limit=VALUE", count, "info --near KTRI --limit {v}", "Option --limit needs a whole number of at least 1",
     "Option --limit is out of range"},
    {"wx", "-r, --radius=VALUE", radius, "wx --near KTRI -r {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"wx", "--limit=VALUE", count, "wx --near KTRI --limit {v}", "Option --limit needs a whole number of at least 1",
     "Option --limit is out of range"},
    {"airsigmet", "-l, --level=VALUE", signedNumber, "airsigmet -l {v}", "Option --level is out of range",
     "Option --level is out of range"},
    {"airsigmet", "-r, --radius=VALUE", radius, "airsigmet --near KTRI -r {v}",
     "Option --radius must be greater than zero", "Option --radius is out of range"},
    {"airsigmet", "--limit=VALUE", count, "airsigmet --limit {v}", "Option --limit needs a whole number of at least 1",
     "Option --limit is out of range"},
    {"cwa", "-r, --radius=VALUE", radius, "cwa --near KTRI -r {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"cwa", "--limit=VALUE", count, "cwa --limit {v}", "Option --limit needs a whole number of at least 1",
     "Option --limit is out of range"},
    {"fcstdisc", "-r, --radius=VALUE", radius, "fcstdisc --near KTRI -r {v}",
     "Option --radius must be greater than zero", "Option --radius is out of range"},
    {"feature", "-r, --radius=VALUE", radius, "feature --near KTRI -r {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"feature", "--limit=VALUE", count, "feature --near KTRI --limit {v}",
     "Option --limit needs a whole number of at least 1", "Option --limit is out of range"},
    {"find", "-r, --radius=VALUE", radius, "find --near KTRI -r {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"find", "--limit=VALUE", count, "find -i K --limit {v}", "Option --limit needs a whole number of at least 1",
     "Option --limit is out of range"},
    {"gairmet", "-r, --radius=VALUE", radius, "gairmet --near KTRI -r {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"gairmet", "-l, --altitude=VALUE", altitude, "gairmet -l {v}", "--altitude needs feet or a flight level",
     "--altitude needs feet or a flight level"},
    {"isigmet", "-l, --level=VALUE", signedNumber, "isigmet -l {v}", "Option --level is out of range",
     "Option --level is out of range"},
    {"metar", "-h, --hours=VALUE", "0 to 96", "metar -h {v} KTRI",
     "Option --hours cannot be negative; showing the latest observation only.",
     "The weather service keeps 96 hours of reports; showing the last 96 hours."},
    {"metar", "--limit=VALUE", "1 or more", "metar KTRI --runway --limit {v}", "--limit needs a crosswind", nullptr},
    {"metar", "--radius=VALUE", radius, "metar --near KTRI --radius {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"metar", "--count=VALUE", count, "metar --near KTRI --count {v}",
     "Option --count needs a whole number of at least 1", "Option --count is out of range"},
    {"taf", "--limit=VALUE", "1 or more", "taf KTRI --runway --limit {v}", "--limit needs a crosswind", nullptr},
    {"taf", "--radius=VALUE", radius, "taf --near KTRI --radius {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"taf", "--count=VALUE", count, "taf --near KTRI --count {v}", "Option --count needs a whole number of at least 1",
     "Option --count is out of range"},
    {"obstacle", "-r, --radius=VALUE", radius, "obstacle --near KTRI -r {v}",
     "Option --radius must be greater than zero", "Option --radius is out of range"},
    {"obstacle", "-m, --minheight=VALUE", signedNumber, "obstacle --near KTRI -m {v}",
     "Option --minheight is out of range", "Option --minheight is out of range"},
    {"obstacle", "--limit=VALUE", count, "obstacle --near KTRI --limit {v}",
     "Option --limit needs a whole number of at least 1", "Option --limit is out of range"},
    {"pirep", "-a, --altitude=VALUE", signedNumber, "pirep KTRI -a {v}", "Option --altitude is out of range",
     "Option --altitude is out of range"},
    {"pirep", "-d, --distance=VALUE", radius, "pirep KTRI -d {v}", "Option --distance must be greater than zero",
     "Option --distance is out of range"},
    {"pirep", "-h, --hours=VALUE", "0 to 10,000,000", "pirep KTRI -h {v}", "Option --hours cannot be negative",
     "Option --hours is out of range"},
    {"pirep", "-r, --radius=VALUE", radius, "pirep --near KTRI -r {v}", "Option --radius must be greater than zero",
     "Option --radius is out of range"},
    {"pirep", "--limit=VALUE", count, "pirep KTRI --limit {v}", "Option --limit needs a whole number of at least 1",
     "Option --limit is out of range"},
    {"windtemp", "-f, --fcst=VALUE", "0 to 72", "windtemp KTRI -f {v}", "--fcst is the number of hours from now",
     "--fcst is the number of hours from now"},
    {"windtemp", "--altitude=VALUE", altitude, "windtemp KTRI --altitude {v}",
     "--altitude needs feet or a flight level", "--altitude needs feet or a flight level"},
    {"dataset", "--last=VALUE", "1 to 50, a fraction dropped", "dataset add d{n} --last {v}", "--last needs a number from 1 to 50",
     "--last needs a number from 1 to 50"},
    {"distance", "-s, --speed=VALUE", "1 to 10,000,000", "distance KTRI KATL -s {v}",
     "The speed (knots) must be between 1 and 10000000", "Option --speed is out of range"},
    {"route", "-s, --speed=VALUE", "1 to under 2,000", "route show far -l 8000 -s {v}", "is not a speed",
     "is not a speed"},
    {"route", "-l, --altitude=VALUE", altitude, "route show far -s 120 -l {v}", "is not an altitude",
     "is not an altitude"},
    // A trip of 10,000,000 NM at 10,000,000 kt takes an hour.
    {"fuel", "-d, --distance=VALUE", radius, "fuel -d {v} -s 10000000 -b 9", "fuel needs the distance",
     "Option --distance is out of range"},
    {"fuel", "-s, --speed=VALUE", "1 to 10,000,000", "fuel -d 1 -s {v} -b 9",
     "The speed (knots) must be between 1 and 10000000", "Option --speed is out of range"},
    {"fuel", "-b, --burn=VALUE", radius, "fuel -d 100 -s 120 -b {v}", "fuel needs the fuel burn",
     "Option --burn is out of range"},
    {"fuel", "-w, --wind=VALUE", "-10,000,000 to the airspeed less 1", "fuel -d 100 -s 120 -b 9 -w {v}",
     "Option --wind is out of range", "The headwind is as strong as the airspeed", "-10,000,000 to 119"},
    {"route", "-i, --insert=VALUE", "1 to one more than the route has, a fraction dropped",
     "route add r{n} --insert {v} KATL", "--insert needs a position from 1 to 3", "--insert needs a position from 1 to 3",
     "1 to 3, a fraction dropped", "route add r{n} KTRI 30,-70"},
    {"dataset", "-i, --insert=VALUE", "1 to one more than the dataset has, a fraction dropped",
     "dataset edit s{n} --insert {v} about", "the dataset has 2 steps, so use 1 to 3",
     "the dataset has 2 steps, so use 1 to 3", "1 to 3, a fraction dropped", "dataset add s{n} help about"},
    {"dataset", "--replace=VALUE", "1 to the number of steps, a fraction dropped", "dataset edit s{n} --replace {v} help",
     "--replace needs a step number from 1 to 2", "--replace needs a step number from 1 to 2", "1 to 2, a fraction dropped",
     "dataset add s{n} help about"},
    {"fuel", "-r, --reserve=VALUE", "0 to 10,000,000", "fuel -d 100 -s 120 -b 9 -r {v}",
     "Option --reserve cannot be negative", "Option --reserve is out of range"},
    {"fuel", "-t, --taxi=VALUE", "0 to 10,000,000", "fuel -d 100 -s 120 -b 9 -t {v}",
     "Option --taxi cannot be negative", "Option --taxi is out of range"},
    {"fuel", "-o, --onboard=VALUE", "0 to 10,000,000", "fuel -d 100 -s 120 -b 9 -o {v}",
     "Option --onboard cannot be negative", "Option --onboard is out of range"},
};

// The values a range takes, read from the page's words: "1 to 50", "more than 0,
// up to 10,000,000", "1 to under 2,000", "1 or more", "..., a fraction dropped".
struct Bounds {
    double lowest = 0;
    bool lowestTaken = true;
    // An infinite highest means there is no top, as with "1 or more".
    double highest = std::numeric_limits<double>::infinity();
    bool highestTaken = false;
    // whole is set when the words include "a fraction dropped".
    bool whole = false;  // a count: the fraction is dropped before the test

    bool Takes(double value) const {
        // For a count, 1.9 is tested as 1 and 0.99 as 0, so 0.99 is refused when the range is "1
        // to 50". The two flags decide whether each bound itself is accepted: for "1 to under
        // 2,000", 1999.9 is taken and 2000 is not.
        const double tested = whole ? std::trunc(value) : value;
        const bool aboveLowest = lowestTaken ? tested >= lowest : tested > lowest;
        const bool belowHighest = highestTaken ? tested <= highest : tested < highest;
        return aboveLowest && belowHighest;
    }
};

// The thousands commas are removed before parsing, so "10,000,000" becomes 1e7.
double numberIn(const std::string& text) { return std::stod(Strings::ReplaceAll(text, ",", "")); }

Bounds boundsOf(const std::string& words) {
    // The groups are: 1 "more than ", 2 the lowest value, 3 " or more", 4 the "up to" value, 5
    // "under ", and 6 the "to" value. Because of the anchor, the words must start with the range.
    // Group 6 in "1 to 3, a fraction dropped" also takes the comma ("3,"), which numberIn then
    // strips.
    static const Regex form(R"(^(?:feet or FL, )?(more than )?(-?[\d,.]+)(?:( or more)|, up to (-?[\d,.]+)| to (under )?(-?[\d,.]+)))");
    RegexMatch match;
    if (!form.Search(words, match)) throw std::invalid_argument("no range in '" + words + "'");
    Bounds bounds;
    // "more than 0, up to 10,000,000" fills group 1, so 0 itself is not taken while 10,000,000 is.
    // "-10,000,000 to 119" takes both of its ends.
    bounds.lowestTaken = match.Group(1).empty();
    bounds.lowest = numberIn(match.Group(2));
    // The comma operator lets one if statement set both fields.
    if (!match.Group(4).empty()) bounds.highest = numberIn(match.Group(4)), bounds.highestTaken = true;
    // "to under N" leaves N itself out; a plain "to N" includes it.
    if (!match.Group(6).empty()) bounds.highest = numberIn(match.Group(6)), bounds.highestTaken = match.Group(5).empty();
    bounds.whole = words.find("a fraction dropped") != std::string::npos;
    return bounds;
}

// Just below and at the lowest value taken, a fraction between 0 and 1, at and
// just above the highest (a value no wind reaches when nothing is too large).
std::vector<double> probesOf(const Bounds& bounds) {
    // A taken lowest is probed at 0.01 below it and at the value itself. A lowest that is not
    // taken is probed at the value itself and at 0.01 above it. Then 0.5 follows. For radius
    // wording this gives 0, 0.01, 0.5; for count wording it gives 0.99, 1, 0.5.
    std::vector<double> probes{bounds.lowestTaken ? bounds.lowest - 0.01 : bounds.lowest,
                               bounds.lowestTaken ? bounds.lowest : bounds.lowest + 0.01, 0.5};
    // With no top, 1e300 is the last probe and it is expected to be accepted. The comma operator
    // pushes it and then returns the vector.
    if (std::isinf(bounds.highest)) return probes.push_back(1e300), probes;
    // A top that is not taken ("under 2,000") is probed at 1999.9 and at 2000 itself.
    probes.push_back(bounds.highestTaken ? bounds.highest : bounds.highest - 0.1);
    // A count drops the fraction, so only the next whole number lies above.
    probes.push_back(bounds.highestTaken ? bounds.highest + (bounds.whole ? 1 : 0.5) : bounds.highest);
    return probes;
}

std::string numberText(double value) {
    char text[32];
    // %.12g prints short values without trailing zeros, such as 0.01 and 10000000.5, and prints
    // 1e300 as "1e+300".
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

std::string lineFor(const char* pattern, double value, std::size_t number) {
    std::string line = Strings::ReplaceAll(pattern, "{v}", numberText(value));
    // {n} is the probe's index, so "aircraft add a{n}" names a new aircraft for each probe and an
    // accepted add never clashes with the next one.
    return Strings::ReplaceAll(line, "{n}", std::to_string(number));
}

// The text the page gives the option, or "" when it lists no such option.
std::string optionText(const std::string& page, const std::string& option) {
    const ManPageEntry entry = ManPages::Entry(page, false);
    // OptionFlags and OptionTexts are read as parallel lists, and the flag string must match
    // exactly, for example "-d, --distance=VALUE".
    for (std::size_t i = 0; i < entry.OptionFlags.size(); ++i)
        if (entry.OptionFlags[i] == option) return entry.OptionTexts[i];
    return "";
}

// Runs the lines of the cases and checks each page's words and each line's output.
template <std::size_t count>
void expectPagesAgree(const Case (&table)[count]) {
    // Each call gets its own fresh home.
    ProgramSession::Home home;
    {
        Sqlite::Database database;
        std::string error;
        ASSERT_TRUE(database.Open(home.QuillwingFolder() + "/QWG_Data.sqlite", error)) << error;
        // The station data is changed before the session starts, with every station marked as
        // having METAR and TAF. The inner scope closes this connection before the program opens
        // the same file.
        database.Exec("UPDATE Stations SET METAR = 1, TAF = 1");
    }
    FakeServices::Server services("");
    services.Route("aviationweather.gov/api/data/pirep?format=raw&age=6&id=KTRI&distance=100",
                   {Reply(200, "TRI UA /OV TRI/TM 1450/FL080/TP C172/TB NEG\n")});
    // A route whose end lies out at sea, far from any station.
    std::string input = "route add far KTRI 30,-70\n";
    for (const Case& c : table) input += std::string(c.line) + "\n";
    const std::vector<std::string> outputs = ProgramSession::RunLines(home, input, services).commands;
    // There is one output per input line: count cases plus the setup line.
    ASSERT_EQ(outputs.size(), count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = table[i];
        const std::string text = optionText(c.page, c.option);
        ASSERT_FALSE(text.empty()) << "man " << c.page << " lists no " << c.option;
        for (const char* fact : c.pageSays) EXPECT_NE(text.find(fact), std::string::npos) << c.option << ": " << text;
        // Messages are wrapped at the console width: read them as one line.
        const std::string said = Strings::ReplaceAll(outputs[i + 1], "\n  ", " ");
        EXPECT_NE(said.find(c.commandSays), std::string::npos) << c.line << "\n" << outputs[i + 1];
    }
}

}  // namespace

TEST(ManPagesAgree, EveryNumericOptionReadsAsItsCommandActs) { expectPagesAgree(cases); }

TEST(ManPagesAgree, EveryNumericOptionTakesTheValuesItsPageStates) {
    ProgramSession::Home home;
    FakeServices::Server services("");
    std::string input = "route add far KTRI 30,-70\n";
    // Each probe remembers which option it tests, the value tried, the exact line run, and where
    // that line's output lies.
    struct Probe {
        const Numeric* option;
        double value;
        std::string line;
        std::size_t output;  // the place of its output among every line's
    };
    std::vector<Probe> probes;
    // Counting starts at 1 because the route add line comes first.
    std::size_t lines = 1;
    for (const Numeric& option : numericOptions) {
        const std::string text = optionText(option.page, option.option);
        ASSERT_FALSE(text.empty()) << "man " << option.page << " lists no " << option.option;
        // The page's words for the range, in the one wording every page uses.
        ASSERT_NE(text.find(option.range), std::string::npos) << option.option << ": " << text;
        for (double value : probesOf(boundsOf(option.Tried()))) {
            const std::size_t number = probes.size();
            // The setup line gets the same {n}, so, for example, route r{n} is created with two
            // points before "route add r{n} --insert" tries positions against it; that is why its
            // range is tried as 1 to 3.
            if (option.setup != nullptr) input += lineFor(option.setup, value, number) + "\n", ++lines;
            // lines++ gives this probe the current output index and then counts its line.
            probes.push_back({&option, value, lineFor(option.line, value, number), lines++});
            input += probes.back().line + "\n";
        }
    }
    const std::vector<std::string> outputs = ProgramSession::RunLines(home, input, services).commands;
    // Every line, setup lines included, must give exactly one output.
    ASSERT_EQ(outputs.size(), lines);
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const Numeric& option = *probes[i].option;
        const std::string said = Strings::ReplaceAll(outputs[probes[i].output], "\n  ", " ");
        const bool below = said.find(option.belowRefusal) != std::string::npos;
        const bool above = option.aboveRefusal != nullptr && said.find(option.aboveRefusal) != std::string::npos;
        const Bounds bounds = boundsOf(option.Tried());
        // A value inside the range must draw neither refusal. A value outside it is judged below
        // when it is less than lowest + 0.5. That catches the 0.5 probe for a count starting at 1
        // and a probe at 0 for "more than 0"; anything else must draw the above refusal. With
        // pirep -h, -0.01 must say "cannot be negative" and 10000000.5 must say "is out of range".
        if (bounds.Takes(probes[i].value)) EXPECT_FALSE(below || above) << probes[i].line << "\n" << said;
        else if (probes[i].value < bounds.lowest + 0.5) EXPECT_TRUE(below) << probes[i].line << "\n" << said;
        else EXPECT_TRUE(above) << probes[i].line << "\n" << said;
    }
}

// Each line passes a word outside the option's set, so the command's refusal lists the valid words
// for comparison with the page.
TEST(ManPagesAgree, EveryOptionOfFixedWordsListsTheCommandsWords) { expectPagesAgree(choiceCases); }
