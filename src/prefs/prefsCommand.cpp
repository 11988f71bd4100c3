/*
 * Carries out the prefs command. The first argument, matched without regard to case, picks a
 * sub-command, and its value is the second argument. With no value, a sub-command prints the
 * current setting and warns if the preferences file was not read. With a value, it checks the
 * value, stores it through Prefs (Remember, SetUnits or forget), warns if the write failed, and
 * then confirms. Confirmations read the settings back from Prefs instead of echoing what was
 * typed. The pager sub-command passes every later argument on to pagerCommand::Run.
 */
#include "prefs/prefsCommand.h"

#include <initializer_list>
#include <vector>

#include "command/ParsedCommand.h"
#include "console/StationTable.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "console/pagerCommand.h"
#include "prefs/Prefs.h"
#include "prefs/prefsCommandParts.h"

namespace prefsCommand {
namespace {

// Prints a side remark in gray, ending the line with the console's own line end.
void note(const std::string& message) { ShellFormat::PrintGray(message + ConsoleOut::LineEnd); }

// A value shown from the defaults in place of a file that could not be read says so.
void sayUnread() { pagerCommand::WarnNotRead("preferences", Prefs::UnreadFile()); }

// The sub-command's value as typed, and lower-cased for comparing; false when none was given.
bool valueOf(const ParsedCommand& command, std::string& typed, std::string& word) {
    // Args[0] is the sub-command's name and Args[1] its value; any further arguments are ignored
    // by the sub-commands that use this.
    if (command.Args.size() < 2) return false;
    typed = command.Args[1];
    word = Strings::ToLower(typed);
    return true;
}

// A removal that could not be written is said, since it only lasts for the
// run. A reset puts the default back rather than make a choice.
void forget(const std::string& key, bool reset) {
    // The warning text comes from Prefs::LastRefusal, read right after the failing Reset or Remove
    // call.
    if (!(reset ? Prefs::Reset(key) : Prefs::Remove(key))) pagerCommand::WarnNotSaved(Prefs::LastRefusal());
}

// The caller trims and upper-cases first, so a typed "ktri" arrives as "KTRI" and passes, while
// "K-TRI" or "KT" fails on its characters or its length of 3 to 5.
bool isAirportCode(const std::string& code) {
    if (code.size() < 3 || code.size() > 5) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Units chosen by name pass an empty region to SetUnits, which records the source as "chosen" and
// leaves any stored region alone.
void chooseUnits(const ParsedCommand& command) {
    std::string typed, word;
    if (!valueOf(command, typed, word)) {
        ShellFormat::Warn("Say which units: prefs units us or prefs units metric. See 'man prefs'.");
    } else if (Strings::IsOneOf(word, {"us", "usa", "imperial"})) {
        SetUnits("us", "");
    } else if (Strings::IsOneOf(word, {"metric", "si", "icao"})) {
        SetUnits("metric", "");
    } else {
        ShellFormat::Warn("'" + typed +
             "' is not a set of units. Use us (inches of mercury, statute miles) or metric (hectopascals, kilometers "
             "and meters). See 'man prefs'.");
    }
}

// When no country is found, nothing is stored; otherwise the country's units and the country
// itself go to SetUnits, which marks them "detected".
void detect() {
    std::string country = Prefs::DetectCountry();
    if (country.empty()) {
        ShellFormat::Warn("The region of this computer could not be found, so nothing was changed. Use prefs units us or prefs "
             "units metric.");
        return;
    }
    SetUnits(Prefs::UnitsForCountry(country), country);
}

// Compares without regard to case; any other stored source, including none at all (""), reads as
// "the default".
std::string sourcePhrase(const std::string& source) {
    if (Strings::EqualsNoCase(source, "detected")) return "detected from this computer's region";
    if (Strings::EqualsNoCase(source, "chosen")) return "chosen by you";
    return "the default";
}

}  // namespace

// A bare "prefs" shows the table. The typed form of the first argument, not the lower-cased one,
// is echoed in the warning.
void InterpretPrefsCommand(const ParsedCommand& command) {
    if (command.Args.empty()) {
        ShowPreferences();
        return;
    }
    const std::string& typed = command.Args[0];
    std::string word = Strings::ToLower(typed);
    if (Strings::IsOneOf(word, {"show", "list"})) ShowPreferences();
    else if (word == "units") chooseUnits(command);
    else if (word == "time") ChooseTime(command);
    else if (word == "clock") ChooseClock(command);
    else if (Strings::IsOneOf(word, {"color", "colour"})) ChooseColor(command);
    else if (word == "home") ChooseHome(command);
    else if (word == "pager") pagerCommand::Run(std::vector<std::string>(command.Args.begin() + 1, command.Args.end()));
    else if (word == "detect") detect();
    else if (word == "reset") ResetPreferences(command);
    else
        ShellFormat::Warn("'" + typed +
             "' is not a preference. They are: units, time, clock, color, home and pager (and prefs detect, prefs "
             "reset). See 'man prefs'.");
}

// Each row reads Prefs at this call, so the table shows the values in force. The two unread-file
// warnings come after the table.
void ShowPreferences() {
    std::string region = Prefs::Value("region", "");
    std::string source = Prefs::Value("units.source", "");
    std::string home = Prefs::Home();
    ConsoleOut::WriteLine("Your preferences:");
    TextUtil::WriteLineFitted("  units     " + UnitsSummary());
    // The region is added only when one is stored, giving for example "(detected from this
    // computer's region; region X)" or just "(chosen by you)".
    TextUtil::WriteLineFitted("            (" + sourcePhrase(source) + (region.empty() ? "" : "; region " + region) + ")");
    ConsoleOut::WriteLine(std::string("  time      ") +
                          (Prefs::ShowLocalTime() ? "Zulu with local time beside it" : "Zulu only"));
    ConsoleOut::WriteLine(std::string("  clock     ") + (Prefs::Clock12() ? "12-hour local times" : "24-hour local times"));
    ConsoleOut::WriteLine("  color     " + Prefs::ColorMode());
    ConsoleOut::WriteLine("  home      " + (home.empty() ? std::string("none") : home));
    TextUtil::WriteLineFitted("  pager     " + pagerCommand::StatusText());
    ConsoleOut::WriteLine("");
    // Only these quantities ignore the unit system, so the note is printed whatever the units are.
    note("Altitudes are in feet, winds in knots, distances in nautical miles.");
    sayUnread();
    pagerCommand::WarnNotRead("pager settings", ConsoleOut::PagerUnreadFile());
}

// Accepts on, off/none/plain and safe/colorblind/colourblind, storing one of "on", "off" or
// "safe".
void ChooseColor(const ParsedCommand& command) {
    std::string typed, word;
    if (!valueOf(command, typed, word)) {
        TextUtil::WriteLineFitted("Color is " + Prefs::ColorMode() + ". Use prefs color on, prefs color off or prefs color safe.");
        sayUnread();
        return;
    }
    if (word == "on") Remember("color", "on");
    else if (Strings::IsOneOf(word, {"off", "none", "plain"})) Remember("color", "off");
    else if (Strings::IsOneOf(word, {"safe", "colorblind", "colourblind"})) Remember("color", "safe");
    else {
        ShellFormat::Warn("Use prefs color on, prefs color off or prefs color safe (colors that do not depend on telling red from "
             "green). See 'man prefs'.");
        return;
    }
    // The mode is read back from Prefs after storing, not taken from the word typed.
    std::string mode = Prefs::ColorMode();
    // "safe" explains its substitute colors, "off" says plain text, and any other mode gets just a
    // full stop.
    std::string suffix = mode == "safe"  ? " (green is shown as cyan and red as bold white; LIFR stays magenta)."
                         : mode == "off" ? " (plain text)."
                                         : ".";
    TextUtil::WriteLineFitted("Color is " + mode + suffix);
}

// "off" or "none" removes the home entry; any other value must pass isAirportCode before it is
// stored in upper case.
void ChooseHome(const ParsedCommand& command) {
    std::string typed, word;
    if (!valueOf(command, typed, word)) {
        std::string home = Prefs::Home();
        TextUtil::WriteLineFitted(home.empty() ? "No home airport is set. Use prefs home KTRI."
                                           : "Your home airport is " + home + ".");
        sayUnread();
        return;
    }
    // Trimming and upper-casing first makes " none " clear the home airport and stores "ktri" as
    // "KTRI".
    std::string code = Strings::ToUpper(Strings::Trim(typed));
    if (code == "OFF" || code == "NONE") {
        // Removed rather than reset, so the home airport is left unset.
        forget("home", false);
        TextUtil::WriteLineFitted("No home airport is set now.");
        return;
    }
    // A refused code leaves the stored home airport unchanged.
    if (!isAirportCode(code)) {
        ShellFormat::Warn("'" + typed + "' does not look like an airport code. Use the ICAO code, for example prefs home KTRI.");
        return;
    }
    Remember("home", code);
    TextUtil::WriteLineFitted("Your home airport is " + code +
                          ". Commands such as metar, taf, wx, info, airport, windtemp and pirep use it when you give "
                          "no station.");
    // An airport missing from the station list is still stored; the note only limits what it can
    // be used for.
    if (!StationTable::StationIsKnown(code))
        note("It is not in the station list, so it can be used for airport and info but not for weather reports.");
}

// Stores "zulu" (typed as zulu, utc or z) or "both" (typed as both or local).
void ChooseTime(const ParsedCommand& command) {
    std::string typed, word;
    if (!valueOf(command, typed, word)) {
        TextUtil::WriteLineFitted(std::string("Times are shown ") +
                              (Prefs::ShowLocalTime() ? "in Zulu with the local time beside it (both)." : "in Zulu only."));
        sayUnread();
    } else if (Strings::IsOneOf(word, {"zulu", "utc", "z"})) {
        Remember("time", "zulu");
        TextUtil::WriteLineFitted("Times are shown in Zulu only.");
    } else if (Strings::IsOneOf(word, {"both", "local"})) {
        Remember("time", "both");
        TextUtil::WriteLineFitted("Times are shown in Zulu with the local time beside it.");
    } else {
        ShellFormat::Warn("Use prefs time zulu or prefs time both. See 'man prefs'.");
    }
}

// Stores "12" or "24"; each may also be typed with an "h" or "-hour" suffix.
void ChooseClock(const ParsedCommand& command) {
    std::string typed, word;
    if (!valueOf(command, typed, word)) {
        TextUtil::WriteLineFitted(std::string("Local times use a ") + (Prefs::Clock12() ? "12" : "24") + "-hour clock.");
        sayUnread();
    } else if (Strings::IsOneOf(word, {"12", "12h", "12-hour"})) {
        Remember("clock", "12");
        TextUtil::WriteLineFitted("Local times use a 12-hour clock (for example 2:51PM). Zulu stays 24-hour.");
    } else if (Strings::IsOneOf(word, {"24", "24h", "24-hour"})) {
        Remember("clock", "24");
        TextUtil::WriteLineFitted("Local times use a 24-hour clock.");
    } else {
        ShellFormat::Warn("Use prefs clock 12 or prefs clock 24. See 'man prefs'.");
    }
}

// All keys go into a single SetValues call. "region" is added only when detected, so choosing
// units by hand keeps a region stored earlier. The confirmation prints even after a save warning,
// and it reads the region and the units back from Prefs.
void SetUnits(const std::string& units, const std::string& region) {
    const bool detected = !region.empty();
    Prefs::Settings setting{{"units", units}, {"units.source", detected ? "detected" : "chosen"}};
    if (detected) setting.emplace("region", region);
    if (!Prefs::SetValues(setting)) pagerCommand::WarnNotSaved(Prefs::LastRefusal());
    if (detected)
        TextUtil::WriteLineFitted("Region " + Prefs::Value("region", "") + " detected: " + UnitsSummary() + ".");
    else
        TextUtil::WriteLineFitted("Units set to " + UnitsSummary() + ".");
}

// The pager is not in this list, so it survives a full reset. The units are reset by
// ResetWithRegionUnits along with the listed keys.
void ResetPreferences(const ParsedCommand& command) {
    static const char* const resettable[] = {"time", "clock", "color", "home"};
    if (command.Args.size() < 2) {
        if (!Prefs::ResetWithRegionUnits({std::begin(resettable), std::end(resettable)}))
            pagerCommand::WarnNotSaved(Prefs::LastRefusal());
        TextUtil::WriteLineFitted("The preferences are back to their defaults. (The pager is kept; change it with prefs pager.)");
        return;
    }
    const std::string& typed = command.Args[1];
    std::string word = Strings::ToLower(typed);
    if (word == "units") {
        // Resets the units alone, with an empty list of other keys; this branch prints no
        // confirmation of its own.
        if (!Prefs::ResetWithRegionUnits({})) pagerCommand::WarnNotSaved(Prefs::LastRefusal());
        return;
    }
    // Only the four listed keys can be reset one at a time, each through forget with reset set,
    // which stores the default back.
    for (const char* key : resettable)
        if (word == key) {
            forget(key, true);
            TextUtil::WriteLineFitted("The " + word + " preference is back to its default.");
            return;
        }
    ShellFormat::Warn("'" + typed + "' cannot be reset. Use prefs reset for all, or one of units, time, clock, color, home.");
}

// The value is stored as given; callers pass only the forms they have already checked.
void Remember(const std::string& key, const std::string& value) {
    if (!Prefs::SetValue(key, value)) pagerCommand::WarnNotSaved(Prefs::LastRefusal());
}

// Calls Prefs::IsMetric on every call, so a summary printed right after SetUnits reports the
// stored units.
std::string UnitsSummary() {
    return Prefs::IsMetric() ? "metric (hPa, km and m, mm, Celsius)"
                             : "us (inHg, statute miles, inches, Celsius and Fahrenheit)";
}

}  // namespace prefsCommand
