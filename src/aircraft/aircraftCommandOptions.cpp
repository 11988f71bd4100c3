// aircraftCommand: reading the profile options and the names of a line, and refusing stray words.

#include "aircraft/aircraftCommandParts.h"

#include "aircraft/AircraftStore.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "prefs/Altitude.h"
#include "prefs/ValueRanges.h"

namespace aircraftCommand {
namespace {

// One numeric option: its name on the line, the wording used in range refusals, its inclusive
// bounds, and the record member it fills through a pointer to member, which lets ReadFields treat
// all six alike in one loop.
struct NumericField {
    const char* option;
    const char* description;
    ValueRanges::Range bounds;
    double AircraftRecord::*field;
};

// In the order they are read, so the first bad one on a line is the one reported.
constexpr NumericField numericFields[] = {
    {"speed", "speed (knots)", AircraftStore::SpeedBounds, &AircraftRecord::Speed},
    {"burn", "fuel burn (gallons per hour)", AircraftStore::BurnBounds, &AircraftRecord::Burn},
    {"fuel", "usable fuel (gallons)", AircraftStore::FuelBounds, &AircraftRecord::Fuel},
    {"reserve", "reserve (minutes)", AircraftStore::ReserveBounds, &AircraftRecord::Reserve},
    {"taxi", "taxi fuel (gallons)", AircraftStore::TaxiBounds, &AircraftRecord::Taxi},
    {"climb", "rate of climb (feet per minute)", AircraftStore::ClimbBounds, &AircraftRecord::Climb},
};

// A given text option is trimmed and taken even when empty, which blanks the field and still
// counts as a change; an absent option leaves the field alone.
void readText(const ParsedCommand& command, const char* option, std::string& field, int& changed) {
    if (!command.Has(option)) return;
    field = Strings::Trim(command.Value(option, ""));
    ++changed;
}

// 0 would mean "not recorded", so an altitude must be above it.
bool readAltitude(const ParsedCommand& command, const std::string& option, double& field, int& changed) {
    if (!command.Has(option)) return true;
    const std::string value = command.Value(option, "");
    double feet = 0;
    // A parse failure and a result of 0 or below are refused alike, and the field is left as it
    // was.
    if (!Altitude::ParseAltitude(value, feet) || feet <= 0) {
        Refuse("'" + value + "' is not an altitude for --" + option +
               ". Use feet (8000) or a flight level (FL080). Nothing was changed.");
        return false;
    }
    field = feet;
    ++changed;
    return true;
}

// Clears one field named by --clear; false for a word that names none.
bool clearField(const std::string& word, AircraftRecord& record) {
    // Words arrive lower-cased; capacity is a second name for the usable fuel.
    if (word == "type") record.TypeName.clear();
    else if (word == "notes") record.Notes.clear();
    else if (word == "speed") record.Speed = 0;
    else if (word == "burn") record.Burn = 0;
    else if (word == "fuel" || word == "capacity") record.Fuel = 0;
    else if (word == "reserve") record.Reserve = 0;
    else if (word == "taxi") record.Taxi = 0;
    else if (word == "ceiling") record.Ceiling = 0;
    else if (word == "altitude") record.Altitude = 0;
    else if (word == "climb") record.Climb = 0;
    else return false;
    return true;
}

bool refuseClear(const std::string& field) {
    Refuse("'" + field +
           "' cannot be cleared. Use type, speed, burn, fuel, reserve, taxi, ceiling, altitude, climb or notes. "
           "Nothing was changed.");
    return false;
}

// The list splits at commas and blank items are skipped, so "speed,,burn" clears two fields. The
// first unknown word stops the read with a refusal, after earlier items have already been cleared
// on the record.
bool readClear(const ParsedCommand& command, AircraftRecord& record, int& changed) {
    if (!command.Has("clear")) return true;
    bool named = false;
    for (const std::string& item : Strings::Split(command.Value("clear", ""), ',')) {
        const std::string trimmed = Strings::Trim(item);
        if (trimmed.empty()) continue;
        named = true;
        if (!clearField(Strings::ToLower(trimmed), record)) return refuseClear(trimmed);
        ++changed;
    }
    // A --clear that names no field ("") is refused as any other word.
    return named || refuseClear(command.Value("clear", ""));
}

}  // namespace

void Refuse(const std::string& message) { ShellFormat::PrintYellow(message + ConsoleOut::LineEnd); }

std::optional<AircraftRecord> NamedAircraft(const ParsedCommand& command, int words, const std::string& usage) {
    // The count includes the subcommand word: "rename A B" has three words, so Args[1] is always
    // the saved name.
    if (command.Args.size() < static_cast<std::size_t>(words)) {
        Refuse(usage);
        return std::nullopt;
    }
    // Words beyond the count are refused before any lookup, so a stray word never reaches the
    // store.
    if (!NoExtraText(command, words)) return std::nullopt;
    auto record = AircraftStore::Load(command.Args[1]);
    // After a failed read PrintNotFound stays silent, so the store's own line is the only one
    // shown.
    if (!record) AircraftStore::PrintNotFound(command.Args[1]);
    return record;
}

bool UsableName(const std::string& name) {
    std::string message;
    if (AircraftStore::ValidName(name, message)) return true;
    Refuse(message);
    return false;
}

// Text fields go straight onto the record, numbers are staged, then ceiling, altitude and --clear
// follow. changed ends as the count of options applied, which EditAircraft uses to refuse a line
// that sets nothing.
bool ReadFields(const ParsedCommand& command, AircraftRecord& record, int& changed) {
    changed = 0;
    readText(command, "type", record.TypeName, changed);
    readText(command, "notes", record.Notes, changed);
    // Numbers go into working values first, so a refusal leaves them all as they were.
    double working[std::size(numericFields)];
    // Starting from the record's own values means an option that is absent keeps what is stored.
    for (std::size_t i = 0; i < std::size(numericFields); ++i) working[i] = record.*numericFields[i].field;
    for (std::size_t i = 0; i < std::size(numericFields); ++i) {
        const NumericField& f = numericFields[i];
        if (!ReadNumber(command, f.option, f.description, f.bounds, working[i], changed)) return false;
    }
    // Reached only when all six numbers were accepted.
    for (std::size_t i = 0; i < std::size(numericFields); ++i) record.*numericFields[i].field = working[i];
    if (!readAltitude(command, "ceiling", record.Ceiling, changed)) return false;
    if (!readAltitude(command, "altitude", record.Altitude, changed)) return false;
    // Last, so clearing a field wins over a value given for it on the same line.
    return readClear(command, record, changed);
}

bool ReadNumber(const ParsedCommand& command, const std::string& optionName, const std::string& description,
                ValueRanges::Range bounds, double& value, int& changed) {
    if (!command.Has(optionName)) return true;
    const std::string text = Strings::Trim(command.Value(optionName, ""));
    // The text is trimmed before the number check, so a value padded with blanks is read as its
    // digits.
    if (!ParsedCommand::IsNumber(text)) {
        Refuse("Option --" + optionName + " requires a number, but '" + text + "' was given. Nothing was changed.");
        return false;
    }
    const double number = ParsedCommand::ToDouble(text);
    // Bounds are inclusive: with the burn bounds 0.1 to 1000, 0.1 is accepted and 0.05 refused.
    if (!ValueRanges::Holds(bounds, number)) {
        Refuse(ValueRanges::Refusal(description, bounds, text) + " Nothing was changed.");
        return false;
    }
    value = number;
    ++changed;
    return true;
}

// allowed counts the subcommand word and the names: for "aircraft add NAME" two plain words are
// allowed, and any third, such as the second half of an unquoted type, is quoted back in the
// refusal.
bool NoExtraText(const ParsedCommand& command, int allowed) {
    const std::size_t limit = static_cast<std::size_t>(allowed);
    if (command.Args.size() <= limit) return true;
    const std::vector<std::string> extra(command.Args.begin() + static_cast<std::ptrdiff_t>(limit), command.Args.end());
    Refuse("Unexpected text '" + Strings::Join(extra, " ") +
           "'. A value with spaces needs quotes, for example --type \"Cessna 172S\". Nothing was changed.");
    return false;
}

}  // namespace aircraftCommand
