// Every real METAR and TAF of the corpus goes through the decoders of the
// metar and taf views: none may fail, and none may lose or invent report text.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "prefs/Units.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/DecodeTestSupport.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/WeatherDecode.h"

using namespace DecodeTest;

namespace {

// Reads the fixture whole in binary mode, so line endings come through unchanged; a file that
// cannot be opened gives empty text, which the corpus-size test then catches.
std::string fixture(const std::string& name) {
    std::ifstream file(std::string(QUILLWING_TESTS_DIR) + "/fixtures/reports/" + name, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Lines that are blank after trimming are dropped, so empty rows and trailing newlines never reach
// the JSON parser or the corpus.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    for (const std::string& line : Strings::Split(text, '\n'))
        if (!Strings::Trim(line).empty()) result.push_back(line);
    return result;
}

struct Corpus {
    std::vector<std::string> metars;
    std::vector<std::string> tafs;
};

const Corpus& corpus() {
    // Loaded once, on the first call, and shared by every test. It draws on three sources: JSON
    // lines with optional metar and taf fields, a plain list of METARs one per line, and a
    // tab-separated TAF table.
    static const Corpus loaded = [] {
        Corpus c;
        for (const std::string& line : lines(fixture("metaf_real_reports.jsonl"))) {
            nlohmann::json record = nlohmann::json::parse(line);
            if (!record.value("metar", "").empty()) c.metars.push_back(record["metar"]);
            if (!record.value("taf", "").empty()) c.tafs.push_back(record["taf"]);
        }
        for (const std::string& line : lines(fixture("metars_awc_2025-01-27.txt"))) c.metars.push_back(line);
        std::vector<std::string> rows = lines(fixture("tafs_collected.tsv"));
        // Row 0 is skipped as the header; only rows with exactly three columns count, and the
        // third column is the TAF text.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            std::vector<std::string> columns = Strings::Split(rows[i], '\t');
            if (columns.size() == 3) c.tafs.push_back(columns[2]);
        }
        return c;
    }();
    return loaded;
}

std::string remarksOf(const std::string& raw) {
    static const Regex remarksStart(" RMK ", true);
    RegexMatch match;
    // Takes the text after the first " RMK ", trimmed; it is empty when the report has no remarks.
    return remarksStart.Search(raw, match) ? Strings::Trim(raw.substr(match.End())) : "";
}

// Whether every word of part appears in whole, in the same order.
bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    // Greedy scan in which each word of part is taken at its first match after the previous one:
    // part {B, D} in {A, B, C, D} matches at 1, then at 3. An empty part is always true.
    std::size_t at = 0;
    for (const std::string& word : part) {
        while (at < whole.size() && whole[at] != word) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    for (const std::string& word : Strings::Split(text, ' '))
        if (!word.empty()) result.push_back(word);
    return result;
}

}  // namespace

TEST(ReportCorpus, TheWholeCorpusIsRead) {
    // Lower bounds catch a fixture that is missing or only partly read.
    EXPECT_GE(corpus().metars.size(), 950u);
    EXPECT_GE(corpus().tafs.size(), 750u);
}

TEST(ReportCorpus, MetarDecodersTakeEveryReport) {
    // Each METAR is decoded under both unit systems, since visibility and remark text depend on
    // them.
    for (UnitSystem units : {UnitSystem::Us, UnitSystem::Metric}) {
        for (const std::string& raw : corpus().metars) {
            SCOPED_TRACE(raw);
            std::string body = raw;
            static const Regex remarksStart(" RMK ", true);
            RegexMatch match;
            // The body is everything before " RMK ", so group decoding and the sky-layer count
            // never see remark groups.
            if (remarksStart.Search(raw, match)) body = raw.substr(0, match.Start());

            for (const std::string& group : words(body)) {
                // Return values are ignored here; these calls only have to run without failing on
                // every group.
                WeatherDecode::DecodeWeather(group);
                double miles = Units::VisibilityMiles(group);
                WeatherDecode::VisibilityText(group, miles, units);
            }

            // One entry per sky layer of the body, and only of the body.
            std::size_t layers = 0;
            static const Regex skyLayer("^(FEW|SCT|BKN|OVC)\\d{3}(CB|TCU)?$", true);
            // IsMatch adds 0 or 1; splitting on single blanks can give empty groups, which never
            // match.
            for (const std::string& group : Strings::Split(body, ' ')) layers += skyLayer.IsMatch(group);
            EXPECT_EQ(WeatherDecode::CloudTypes(raw).size(), layers);
            for (const std::string& sentence : WeatherDecode::RunwayVisualRange(raw))
                EXPECT_TRUE(Strings::StartsWithNoCase(sentence, "Runway ")) << sentence;

            // Remarks: the groups handed back were written in the remarks, in order.
            std::string unrecognised;
            std::vector<std::string> remarkLines = WeatherDecode::DecodeRemarks(raw, unrecognised, units);
            // The unrecognised words must come from the remarks in their own order, so the decoder
            // neither invents nor reorders text.
            EXPECT_TRUE(isSubsequence(words(unrecognised), words(remarksOf(raw)))) << unrecognised;
            for (const std::string& line : remarkLines) EXPECT_FALSE(line.empty());

            // Colouring changes colours only, never the text.
            Capture capture;
            TextUtil::FittedLine line;
            TempColor::PrintMetarRemainder(line, raw);
            EXPECT_EQ(ConsoleOut::StripColors(capture.Text()), raw + "\n");

            Capture notes;
            // The Capture only keeps note output off the console; both flag combinations are run,
            // and nothing is checked beyond not failing.
            DataNotes::PrintMetarNotes(raw, true, false);
            DataNotes::PrintMetarNotes(raw, false, true);
        }
    }
}

TEST(ReportCorpus, TafDecodersTakeEveryForecast) {
    // This outer capture silences the DataNotes output for all TAFs.
    Capture capture;
    for (const std::string& raw : corpus().tafs) {
        SCOPED_TRACE(raw);
        {
            // Colouring changes colours only; each from-group goes on a line of its own.
            Capture coloured;
            TempColor::PrintTaf(raw);
            // The expected text turns each " FM" into a line break and five blanks, the same
            // layout the TafTokens test pins.
            EXPECT_EQ(ConsoleOut::StripColors(coloured.Text()), Strings::ReplaceAll(raw, " FM", "\n     FM") + "\n");
        }
        for (const std::string& group : words(raw)) {
            WeatherDecode::DecodeWeather(group);
            Units::VisibilityMiles(group);
        }
        DataNotes::PrintTafNotes(raw);
    }
}

TEST(ReportCorpus, RemarksAreNeverReadAsPresentWeather) {
    // A report whose remarks hold words that look like weather codes: they must
    // come back as remark text, never as weather of the report.
    const std::string raw = "KXYZ 101153Z 00000KT 10SM CLR 10/05 A3000 RMK FCST RA SNRA TSRA FC";
    std::string unrecognised;
    std::vector<std::string> remarkLines = WeatherDecode::DecodeRemarks(raw, unrecognised, UnitSystem::Us);
    // Weather-like words in the remarks yield no decoded lines and all come back as unrecognised,
    // in order.
    EXPECT_EQ(remarkLines, std::vector<std::string>{});
    EXPECT_EQ(unrecognised, "FCST RA SNRA TSRA FC");
    // Only FEW020 of the body counts, giving one entry, which is empty since the group has no CB
    // or TCU; the remarks' BKN030CB is not read.
    EXPECT_EQ(WeatherDecode::CloudTypes("KXYZ 101153Z FEW020 RMK BKN030CB"), std::vector<std::string>{""});
}
