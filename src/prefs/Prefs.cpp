#include "prefs/Prefs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "command/ParsedCommand.h"
#include "common/SettingChanges.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "console/ShellFormat.h"
#include "console/pagerCommand.h"
#include "platform/Folders.h"

namespace Prefs {
namespace {

bool loaded = false;
// What this run sees: the file with this run's changes over it.
SettingChanges::Values values;
// The file as it was when last read or written.
SettingChanges::File file;
// What the last reading found: a file not read whole is not replaced.
TextFiles::SettingsRead lastRead = TextFiles::SettingsRead::Missing;
SettingChanges changes;
// Why the last save failed.
TextFiles::SaveRefusal refusal;

// The file's own line end: the platform's.
constexpr const char* fileLineEnd = "\n";

SettingChanges::Values valuesOf(const std::string& text) {
    SettingChanges::Values read;
    for (const std::string& line : Strings::Lines(text)) {
        std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        read[Strings::ToLower(Strings::Trim(line.substr(0, equals)))] = Strings::Printable(Strings::Trim(line.substr(equals + 1)));
    }
    return read;
}

// Reads prefs.txt as it is now; a file that cannot be read leaves what was
// last read. Only a file read whole may be replaced: one larger than the
// program ever writes gives the settings of its head for the run, and a save
// from them, or from no settings at all, would lose the rest of it.
void readFile() {
    if (std::optional<std::string> path = FileFor()) {
        std::string text;
        lastRead = TextFiles::ReadSettings(*path, text, file.stamp);
        if (lastRead != TextFiles::SettingsRead::Unusable) file.values = valuesOf(text);
    }
    values = changes.Seen(file);
}

// Another running instance may have changed the file since it was read: a
// change starts from the file as it is now, so that instance's settings
// survive, and this run's choices stay over them in memory.
void rereadFile() {
    EnsureLoaded();
    readFile();
}

// Why the settings could not be written to the file ("" when they were).
std::string writeRefusal(const std::string& path, const SettingChanges::Values& settings) {
    const std::string unheld = TextFiles::UnheldReason(lastRead);
    if (!unheld.empty()) return unheld;
    std::string text;
    for (const auto& [key, value] : settings) text += key + "=" + value + fileLineEnd;
    if (settings.empty()) text = fileLineEnd;
    // A file past the limit is read only in part at the next start, which
    // would lose the settings beyond its head: such a save is refused.
    if (text.size() > TextFiles::SettingsLimit)
        return "it would grow past the " + std::to_string(TextFiles::SettingsLimit) + " bytes read whole";
    std::string error;
    return TextFiles::ReplaceWhole(path, text, error) ? "" : error;
}

// Writes the settings; false with the file and the reason in refusal when they could not be written.
bool writeFile(const SettingChanges::Values& settings) {
    if (std::optional<std::string> path = FileFor()) {
        const std::string reason = writeRefusal(*path, settings);
        if (!reason.empty()) refusal = {*path, reason};
        return reason.empty();
    }
    // The folder could not be made, or something else is in its place.
    const std::string folder = Folders::QuillwingFolder();
    const std::string reason = TextFiles::FolderRefusal(folder);
    refusal = {Folders::Join(folder, "prefs.txt"), reason.empty() ? "'" + folder + "' is not a folder" : reason};
    return false;
}

// Saves the keys of one setting over the file as last read, in one write; a
// choice of the user holds in this run until quit, a default only until
// another instance stores the key.
bool save(const Settings& setting, bool choice) {
    SettingChanges::Changes named;
    for (const auto& [key, value] : setting) named[Strings::ToLower(key)] = value;
    // Nothing to remove: the file is left as it is.
    const bool nothing = std::all_of(named.begin(), named.end(), [](const auto& entry) {
        return !entry.second && !values.contains(entry.first) && !file.values.contains(entry.first);
    });
    if (nothing) {
        for (const auto& [name, value] : named) changes.Hold(name, value, choice);
        return true;
    }
    const bool saved = changes.Save(file, named, choice, writeFile);
    values = changes.Seen(file);
    return saved;
}

// Saves the keys of one setting over the file as it is now.
bool change(const Settings& setting, bool choice) {
    rereadFile();
    return save(setting, choice);
}

// The first run's units, chosen from the computer's region, and where they came from.
Settings regionDefaults(const std::string& country) {
    return {{"region", country},
            {"units.source", country.empty() ? "default" : "detected"},
            {"units", UnitsForCountry(country)}};
}

// Writes the first run's notice of the units chosen from the region.
void announceRegionUnits(const std::string& country) {
    std::string notice;
    if (!country.empty()) {
        std::string phrase = UnitsForCountry(country) == "metric"
                                 ? "metric units (hectopascals, kilometers and meters)."
                                 : "U.S. units (inches of mercury, statute miles).";
        notice = "Preferences set from this computer's region (" + country + "): " + phrase +
                 " Change them with 'prefs units us' or 'prefs units metric'; see 'man prefs'.";
    } else {
        notice = "The region of this computer could not be found, so U.S. units are used. "
                 "Change them with 'prefs units metric'; see 'man prefs'.";
    }
    // Paged with the rest of the start-up text, never captured.
    ConsoleOut::WriteLineToScreen(TextUtil::WrapProse(notice, TextUtil::ConsoleWidth()) + ConsoleOut::LineEnd);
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
    readFile();
}

std::string Value(const std::string& key, const std::string& defaultValue) {
    EnsureLoaded();
    auto found = values.find(Strings::ToLower(key));
    return found != values.end() ? found->second : defaultValue;
}

bool SetValue(const std::string& key, const std::string& value) { return change({{key, value}}, true); }

bool SetValues(const Settings& setting) { return change(setting, true); }

bool Remove(const std::string& key) { return change({{key, std::nullopt}}, true); }

bool Reset(const std::string& key) { return change({{key, std::nullopt}}, false); }

bool ResetWithRegionUnits(const std::vector<std::string>& keys) {
    const std::string country = DetectCountry();
    Settings setting = regionDefaults(country);
    for (const std::string& key : keys) setting.emplace(key, std::nullopt);
    const bool saved = change(setting, false);
    announceRegionUnits(country);
    return saved;
}

bool SaveAll() { return writeFile(values); }

TextFiles::SaveRefusal LastRefusal() { return refusal; }

std::string UnreadFile() {
    EnsureLoaded();
    if (lastRead != TextFiles::SettingsRead::Unusable) return "";
    return FileFor().value_or("");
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
    // Another instance may have ended the first run since this one read the file.
    rereadFile();
    if (!IsFirstRun()) return false;
    const std::string country = DetectCountry();
    // The first run says nothing of a failed save: the next run simply asks again.
    // Defaults, not choices: a choice made meanwhile in another window wins over them.
    save(regionDefaults(country), false);
    announceRegionUnits(country);
    return true;
}

void ApplyStartDefaults() {
    if (const std::string unread = UnreadFile(); !unread.empty()) pagerCommand::WarnNotRead("preferences", unread);
    else ApplyFirstRunDefaults();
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
    if (!command.Args.empty()) return;
    bool takesHome = false;
    for (const char* word : stationCommands) takesHome = takesHome || command.Name == word;
    if (!takesHome) return;
    for (const char* option : areaOptions)
        if (command.Has(option)) return;
    std::string home = Home();
    if (home.empty()) {
        // The unread file may name one: the line runs without it, and says why.
        pagerCommand::WarnNotRead("preferences", UnreadFile());
        return;
    }
    command.Args.push_back(home);
    ShellFormat::PrintGray("Using your home airport, " + home + "." + ConsoleOut::LineEnd);
}

#ifdef QUILLWING_TEST_HOOKS
void ForgetForTests() {
    loaded = false;
    values.clear();
    file = SettingChanges::File();
    lastRead = TextFiles::SettingsRead::Missing;
    changes = SettingChanges();
    refusal = TextFiles::SaveRefusal();
}
#endif

}  // namespace Prefs
