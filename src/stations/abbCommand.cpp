/*
 * Looks up aviation abbreviations from a tab-separated table and decodes weather groups such as
 * -SHRA into plain words. BuildAbbreviationsDictionary must run first. It refills the shared map
 * that Dictionary returns, keyed by the upper-case abbreviation, and both Meanings and the list
 * output read only that map. For --all or --contains, InterpretAbbCommand prints every matching
 * entry. Otherwise it looks up the typed text and falls back to DecodeWeatherGroup when the table
 * has no entry.
 */
#include "stations/abbCommand.h"

#include <algorithm>

#include "command/ParsedCommand.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "prefs/ReportText.h"
#include "stations/abbCommandParts.h"

namespace abbCommand {
namespace {

// The options of one abb line: --all, and the text of --contains; made fresh
// by the entry and handed to the steps.
struct CommandState {
    // --all takes precedence over --contains: keyIsTaken then accepts every entry.
    bool showAll = false;
    std::string flagContains;
};

// The decoder's own words; they differ from some table rows on purpose, since
// a phrase reads "showers of rain" where the table explains "SH" alone.
constexpr ReportText::CodeWord descriptorWords[] = {
    {"MI", "shallow"},      {"PR", "partial"}, {"BC", "patches of"},        {"DR", "low drifting"},
    {"BL", "blowing"},      {"SH", "showers of"}, {"TS", "thunderstorm with"}, {"FZ", "freezing"},
};

constexpr ReportText::CodeWord phenomenonWords[] = {
    {"DZ", "drizzle"},      {"RA", "rain"},         {"SN", "snow"},
    {"SG", "snow grains"},  {"IC", "ice crystals"}, {"PL", "ice pellets"},
    {"GR", "hail"},         {"GS", "small hail or snow pellets"},
    {"UP", "unknown precipitation"}, {"BR", "mist"}, {"FG", "fog"},
    {"FU", "smoke"},        {"VA", "volcanic ash"}, {"DU", "widespread dust"},
    {"SA", "sand"},         {"HZ", "haze"},         {"PY", "spray"},
    {"PO", "dust or sand whirls"}, {"SQ", "squalls"}, {"FC", "funnel cloud"},
    {"SS", "sandstorm"},    {"DS", "duststorm"},
};

// Adds one row's meaning under its key unless the key already has it (letter case ignored).
void addRow(const std::string& key, const std::string& meaning) {
    // operator[] creates an empty entry for a new key, and an empty Key marks it as new, so the
    // first spelling seen is the one kept for display.
    Abbreviation& entry = Dictionary()[Strings::ToUpper(key)];
    if (entry.Key.empty()) entry.Key = key;
    // A meaning equal to a known one but for letter case, e.g. "shower" after "Shower", is
    // dropped; meanings keep the order of first appearance.
    for (const std::string& known : entry.Meanings)
        if (Strings::EqualsNoCase(known, meaning)) return;
    entry.Meanings.push_back(meaning);
}

void printMeanings(const std::string& text, const std::vector<std::string>& meanings) {
    std::string shown = Strings::ToUpper(text);
    // One meaning prints as "KEY = meaning"; several print as a numbered list.
    if (meanings.size() == 1) {
        TextUtil::WriteLineFitted(shown + " = " + meanings[0]);
        return;
    }
    ConsoleOut::WriteLine(shown + " can mean:");
    for (std::size_t i = 0; i < meanings.size(); ++i)
        TextUtil::WriteLineFitted("  " + std::to_string(i + 1) + ". " + meanings[i]);
}

bool keyIsTaken(const CommandState& run, const Abbreviation& entry) {
    // With --contains, the text may match the key or any one of its meanings, letters case-blind.
    if (run.showAll || Strings::ContainsNoCase(entry.Key, run.flagContains)) return true;
    for (const std::string& meaning : entry.Meanings)
        if (Strings::ContainsNoCase(meaning, run.flagContains)) return true;
    return false;
}

// --all or --contains: every key taken, in character-code order, one line per meaning.
void printList(const CommandState& run) {
    std::vector<const Abbreviation*> taken;
    for (const auto& [upper, entry] : Dictionary())
        if (keyIsTaken(run, entry)) taken.push_back(&entry);
    // An empty result prints the --contains text back in the message.
    if (taken.empty()) {
        ConsoleOut::WriteLine("No abbreviation contains '" + run.flagContains + "'.");
        return;
    }
    // The map is ordered by upper-case key. Sorting by Key, the kept spelling, orders by character
    // code instead, so upper case comes before lower case.
    std::sort(taken.begin(), taken.end(),
              [](const Abbreviation* a, const Abbreviation* b) { return a->Key < b->Key; });
    std::vector<std::string> terms, definitions;
    // A key with three meanings yields three rows with the key repeated, which keeps terms and
    // definitions the same length.
    for (const Abbreviation* entry : taken)
        for (const std::string& meaning : entry->Meanings) {
            terms.push_back(entry->Key);
            definitions.push_back(meaning);
        }
    TextUtil::PrintDefinitions(terms, definitions);
}

}  // namespace

std::map<std::string, Abbreviation>& Dictionary() {
    // A function-local static: one map shared by every caller, empty until
    // BuildAbbreviationsDictionary fills it.
    static std::map<std::string, Abbreviation> dictionary;
    return dictionary;
}

void BuildAbbreviationsDictionary() {
    // Clearing first makes a second build replace the entries rather than add to them.
    Dictionary().clear();
    for (const std::string& rawRow : Strings::Lines(AbbreviationTable)) {
        std::string row = Strings::Trim(rawRow);
        std::size_t tab = row.find('\t');
        // Rows with no tab are skipped, blank lines among them; since the row is trimmed first, a
        // leading tab goes with the trim.
        if (tab == std::string::npos) continue;
        std::size_t nextTab = row.find('\t', tab + 1);
        std::string key = Strings::Trim(row.substr(0, tab));
        // The meaning is the text between the first and second tabs, and later columns are
        // ignored: "VFR\tvisual flight rules\tx" gives key VFR and meaning "visual flight rules".
        std::string meaning = Strings::Trim(row.substr(tab + 1, nextTab == std::string::npos ? std::string::npos
                                                                                               : nextTab - tab - 1));
        if (key.empty() || meaning.empty()) continue;
        addRow(key, meaning);
    }
}

std::vector<std::string> Meanings(const std::string& key) {
    // The lookup uses the upper-case key, so "vfr" finds the entry stored for "VFR"; an unknown
    // key gives an empty list.
    auto found = Dictionary().find(Strings::ToUpper(key));
    if (found == Dictionary().end()) return {};
    return found->second.Meanings;
}

std::string DecodeWeatherGroup(const std::string& group) {
    // Possessive throughout: no code of one part is a code of another, so
    // giving one back never finds a match, and a long run takes no backtracking.
    static const Regex pattern(
        "^([+-]?+)(VC)?+(MI|PR|BC|DR|BL|SH|TS|FZ)?+"
        "((?:DZ|RA|SN|SG|IC|PL|GR|GS|UP|BR|FG|FU|VA|DU|SA|HZ|PY|PO|SQ|FC|SS|DS)*+)$");
    std::string upper = Strings::ToUpper(group);
    RegexMatch match;
    // Blank text, and anything the pattern rejects such as "XX", decodes to an empty string.
    if (Strings::IsBlank(upper) || !pattern.Search(upper, match)) return "";
    std::string sign = match.Group(1), descriptor = match.Group(3), run = match.Group(4);
    bool vicinity = match.Matched(2);
    // A sign or VC alone, e.g. "+" or "VC", names no weather and is refused.
    if (descriptor.empty() && run.empty()) return "";

    std::vector<std::string> words;
    if (sign == "-") words.push_back("light");
    if (sign == "+") words.push_back("heavy");
    // The pattern lets through only codes the two tables hold.
    if (!descriptor.empty()) words.push_back(ReportText::WordOf(descriptorWords, descriptor));
    // The phenomenon run is made of whole two-letter codes, so stepping by two splits "RAGR" into
    // rain and hail.
    for (std::size_t at = 0; at + 1 < run.size(); at += 2)
        words.push_back(ReportText::WordOf(phenomenonWords, std::string_view(run).substr(at, 2)));

    std::string phrase = Strings::Join(words, " ");
    if (vicinity) phrase += " in the vicinity (near the airport, but not at it)";
    // "-SHRA" gives "light showers of rain", and "RA" gives "rain (moderate, or no intensity
    // given)". "SH" alone gives "showers of" with no note, since its run is empty.
    if (sign.empty() && !vicinity && !run.empty()) phrase += " (moderate, or no intensity given)";
    return phrase;
}

void InterpretAbbCommand(const ParsedCommand& command) {
    CommandState run;
    run.showAll = command.Has("all");
    run.flagContains = command.Value("contains", "");
    // The list options take precedence over any typed argument.
    if (run.showAll || !run.flagContains.empty()) {
        printList(run);
        return;
    }
    if (command.Args.empty()) {
        ConsoleOut::WriteLine("No abbreviation supplied.");
        return;
    }
    std::string text = Strings::Trim(command.ArgText());
    std::vector<std::string> meanings = Meanings(text);
    // A table entry wins over decoding, so a code the table holds is shown with the table's
    // meaning, not the decoder's phrase.
    if (!meanings.empty()) {
        printMeanings(text, meanings);
        return;
    }
    std::string phrase = DecodeWeatherGroup(text);
    if (!phrase.empty()) TextUtil::WriteLineFitted(Strings::ToUpper(text) + " = " + phrase);
    else ConsoleOut::WriteLine("Abbreviation '" + text + "' not found.");
}

}  // namespace abbCommand
