#include "prefs/Prefs.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "console/ShellFormat.h"
#include "platform/Folders.h"

namespace Prefs {
namespace {

bool loaded = false;
std::map<std::string, std::string> values;
// Everything the file held when it was last read is in the map (or there was no file).
bool fileHeld = true;
// What this run set (a value) or removed (none), key by key. They go over the
// file each time it is read again, so that a value set in this run lasts
// until quit, whether its save failed or not.
std::map<std::string, std::optional<std::string>> runChanges;

// The file's own line end: the platform's.
constexpr const char* fileLineEnd = "\n";

void readLines(const std::string& text) {
    for (const std::string& line : Strings::Lines(text)) {
        std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        values[Strings::ToLower(Strings::Trim(line.substr(0, equals)))] = Strings::Printable(Strings::Trim(line.substr(equals + 1)));
    }
}

void applyRunChanges() {
    for (const auto& [key, value] : runChanges)
        if (value) values[key] = *value;
        else values.erase(key);
}

// Reads prefs.txt into the map; a missing or unusable file leaves the map as
// it is. Only a file read whole may be replaced: one larger than the program
// ever writes gives the settings of its head for the run, and a save from
// them, or from no settings at all, would lose the rest of it.
void readFile() {
    std::optional<std::string> path = FileFor();
    if (!path) return;
    std::string text;
    const TextFiles::SettingsRead found = TextFiles::ReadSettings(*path, text);
    fileHeld = found == TextFiles::SettingsRead::Read || found == TextFiles::SettingsRead::Missing;
    if (found != TextFiles::SettingsRead::Read && found != TextFiles::SettingsRead::Head) return;
    values.clear();
    readLines(text);
    applyRunChanges();
}

// Another running instance may have changed the file since it was read: a
// change starts from the file as it is now, with this run's changes over it,
// so that both that instance's settings and this run's survive.
void rereadFile() {
    EnsureLoaded();
    readFile();
}

bool equalsWord(const std::string& key, const std::string& defaultValue, const char* word) {
    return Strings::EqualsNoCase(Value(key, defaultValue), word);
}

}  // namespace

std::optional<std::string> FileFor() {
    std::string folder = Folders::QuillwingFolder();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    return Folders::Join(folder, "prefs.txt");
}

void EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    values.clear();
    readFile();
}

std::string Value(const std::string& key, const std::string& defaultValue) {
    EnsureLoaded();
    auto found = values.find(Strings::ToLower(key));
    return found != values.end() ? found->second : defaultValue;
}

bool SetValue(const std::string& key, const std::string& value) {
    rereadFile();
    const std::string name = Strings::ToLower(key);
    runChanges[name] = value;
    values[name] = value;
    return SaveAll();
}

bool Remove(const std::string& key) {
    rereadFile();
    auto found = values.find(Strings::ToLower(key));
    if (found == values.end()) return true;
    runChanges[found->first] = std::nullopt;
    values.erase(found);
    return SaveAll();
}

bool SaveAll() {
    std::optional<std::string> path = FileFor();
    if (!path || !fileHeld) return false;
    std::string text;
    for (const auto& [key, value] : values) text += key + "=" + value + fileLineEnd;
    if (values.empty()) text = fileLineEnd;
    // A file past the limit is read only in part at the next start, which
    // would lose the settings beyond its head: such a save is refused.
    if (text.size() > TextFiles::SettingsLimit) return false;
    std::string error;
    return TextFiles::ReplaceWhole(*path, text, error);
}

bool IsFirstRun() {
    EnsureLoaded();
    return values.find("units") == values.end();
}

bool IsMetric() { return equalsWord("units", "us", "metric"); }
bool ShowLocalTime() { return !equalsWord("time", "both", "zulu"); }
bool Clock12() { return Value("clock", "24") == "12"; }

std::string ColorMode() {
    std::string mode = Value("color", "on");
    if (Strings::EqualsNoCase(mode, "off")) return "off";
    if (Strings::EqualsNoCase(mode, "safe")) return "safe";
    return "on";
}

std::string Home() { return Strings::ToUpper(Value("home", "")); }

bool ApplyFirstRunDefaults() {
    if (!IsFirstRun()) return false;
    std::string country = DetectCountry();
    std::string units = UnitsForCountry(country);
    // The first run says nothing of a failed save: the next run simply asks again.
    SetValue("region", country);
    SetValue("units.source", country.empty() ? "default" : "detected");
    SetValue("units", units);
    std::string notice;
    if (!country.empty()) {
        std::string phrase = units == "metric" ? "metric units (hectopascals, kilometers and meters)."
                                               : "U.S. units (inches of mercury, statute miles).";
        notice = "Preferences set from this computer's region (" + country + "): " + phrase +
                 " Change them with 'prefs units us' or 'prefs units metric'; see 'man prefs'.";
    } else {
        notice = "The region of this computer could not be found, so U.S. units are used. "
                 "Change them with 'prefs units metric'; see 'man prefs'.";
    }
    // Paged with the rest of the start-up text, never captured.
    ConsoleOut::WriteLineToScreen(TextUtil::WrapProse(notice, TextUtil::ConsoleWidth()) + ConsoleOut::LineEnd);
    return true;
}

std::string DetectCountry() {
    // The locale that messages follow: LC_ALL overrides LC_MESSAGES, which overrides LANG.
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // en_US.UTF-8@euro: the encoding and the modifier are not part of the territory.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts = Strings::Split(Strings::ReplaceAll(locale, "_", "-"), '-');
    if (parts.size() < 2) return "";
    std::string territory = Strings::ToUpper(parts.back());
    return territory.size() == 2 ? territory : "";
}

std::string UnitsForCountry(const std::string& country) {
    static const char* const usCountries[] = {"", "US", "CA", "PR", "GU", "VI", "AS", "MP", "UM"};
    std::string code = Strings::ToUpper(country);
    for (const char* us : usCountries)
        if (code == us) return "us";
    return "metric";
}

void ApplyCommandDefaults(ParsedCommand& command) {
    static const char* const stationCommands[] = {"metar", "taf", "wx", "info", "airport", "windtemp", "pirep"};
    // An area option means the user asked about an area, not a station.
    static const char* const areaOptions[] = {"near", "route", "bbox", "state"};
    EnsureLoaded();
    std::string home = Home();
    if (home.empty() || !command.Args.empty()) return;
    bool takesHome = false;
    for (const char* word : stationCommands) takesHome = takesHome || command.Name == word;
    if (!takesHome) return;
    for (const char* option : areaOptions)
        if (command.Has(option)) return;
    command.Args.push_back(home);
    ShellFormat::PrintGray("Using your home airport, " + home + "." + ConsoleOut::LineEnd);
}

#ifdef QUILLWING_TEST_HOOKS
void ForgetForTests() {
    loaded = false;
    values.clear();
    fileHeld = true;
    runChanges.clear();
}
#endif

}  // namespace Prefs
