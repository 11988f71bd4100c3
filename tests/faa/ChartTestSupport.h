#pragma once
// ChartTestSupport: a chart command run in-process against the fake services,
// with its own application-data and Documents folders, a stand-in opener on
// PATH that records every target it is handed, and the FAA pages to script.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "faa/DiagramLookup.h"
#include "fakes/FakeServices.h"
#include "geo/AreaTestSupport.h"
#include "net/WebData.h"
#include "platform/Clock.h"
#include "support/EnvironmentScope.h"
#include "support/ProgramRun.h"
#include "support/ScreenOutput.h"
#include "support/ZipFiles.h"

namespace ChartTest {

inline const std::string searchPage =
    "https://www.faa.gov/air_traffic/flight_info/aeronav/digital_products/dtpp/search/";
inline const std::string vfrPage = "https://www.faa.gov/air_traffic/flight_info/aeronav/digital_products/vfr/";

// The d-TPP search page with the given cycle selected.
inline std::string SearchPage(const std::string& cycle) {
    return "<select name=\"cycle\" id=\"cycle\">\n<option value=\"2612\">Nov 26, 2026 - Dec 24, 2026</option>\n"
           "<option value=\"" + cycle + "\" selected=\"selected\">Oct 29, 2026 - Nov 26, 2026</option>\n</select>\n";
}

// A small but whole PDF of one empty page, padded with a comment after its
// header to the given size, so that it ends as a PDF does.
inline std::string SamplePdf(std::size_t size = 1500) {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
    };
    const auto build = [&objects](const std::string& padding) {
        std::string body = "%PDF-1.4\n" + padding;
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            offsets.push_back(body.size());
            body += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const std::size_t xref = body.size();
        body += "xref\n0 4\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            std::string number = std::to_string(offset);
            body += std::string(10 - number.size(), '0') + number + " 00000 n \n";
        }
        return body + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    };
    const std::string bare = build("");
    // The start of the cross-reference table may gain digits with the padding; size is then a few bytes more.
    return bare.size() + 2 >= size ? bare : build("%" + std::string(size - bare.size() - 2, 'p') + "\n");
}

// A zip (as the GeoTIFF files come) holding one member of the given size.
inline std::string SampleZip(const std::string& member, std::size_t size) {
    return ZipFiles::Make({{member, std::string(size, 'g')}}, false);
}

// A body of the given size that begins with the marker; a PDF's ends with the end marker a whole PDF has.
inline std::string FileBody(const std::string& marker, std::size_t size) {
    const std::string end = marker == "%PDF" ? "\n%%EOF\n" : "";
    std::string body = marker;
    body.resize(size > marker.size() + end.size() ? size - end.size() : marker.size(), 'x');
    return body + end;
}

// Long yellow lines wrapped by the console joined again (every line break followed by two blanks).
inline std::string Unwrapped(const std::string& text) { return Strings::ReplaceAll(text, "\n  ", " "); }

class ChartCommandTest : public ::testing::Test {
protected:
    FakeServices::Session services{""};
    AreaDatabase db;
    ProgramRun::TempHome home;
    EnvironmentScope folders{{"XDG_DATA_HOME", (home.Path() + "/data").c_str()},
                             {"XDG_DOCUMENTS_DIR", (home.Path() + "/Documents").c_str()},
                             {"PATH", (home.Path() + "/bin").c_str()}};

    void SetUp() override {
        home.WriteFile("bin/xdg-open",
                       "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + home.Path() + "/opened.txt'\n");
        chmod((home.Path() + "/bin/xdg-open").c_str(), 0755);
        reset();
    }
    void TearDown() override { reset(); }

    std::string LastChartRecord() const { return ProgramRun::ReadFile(home.Path() + "/data/Quillwing/last_chart.txt"); }
    std::string Sectionals() const { return home.Path() + "/Documents/Sectionals"; }

    // The targets the opener was handed, in order.
    std::vector<std::string> Opened() const {
        std::vector<std::string> lines = Strings::Split(ProgramRun::ReadFile(home.Path() + "/opened.txt"), '\n');
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    // Runs the line at the console (nothing captured), and gives what it printed.
    std::string RunAtConsole(const std::string& line, void (*entry)(ParsedCommand&)) {
        ConsoleOut::EndAllCaptures();
        ScreenOutput screen;
        ParsedCommand cmd = CommandParser::Parse(line);
        EXPECT_TRUE(cmd.Errors.empty()) << line;
        entry(cmd);
        ConsoleOut::Flush();
        std::string text = ConsoleOut::StripColors(screen.Take());
        ConsoleOut::BeginCapture(true);
        return Strings::ReplaceAll(text, "\r\n", "\n");
    }

    // Runs the line while output is captured (as in an export), and gives what it printed.
    std::string RunCaptured(const std::string& line, void (*entry)(ParsedCommand&)) {
        db.Printed();
        ParsedCommand cmd = CommandParser::Parse(line);
        EXPECT_TRUE(cmd.Errors.empty()) << line;
        entry(cmd);
        return Strings::ReplaceAll(db.Printed(), "\r\n", "\n");
    }

private:
    // What outlives a line, and so the run state's reset leaves alone.
    static void reset() {
        WebData::ClearCache();
        WebData::ResetConnectionState();
        Cancel::Requested = false;
        DiagramLookup::cycle = DiagramLookup::CycleCache{};
    }
};

}  // namespace ChartTest
