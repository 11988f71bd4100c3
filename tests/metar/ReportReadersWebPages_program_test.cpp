// Whole-program runs of the report readers (metar and taf in every view, the
// summaries, export and dataset run) when a web page or another XML document
// stands in the weather service's place: a network's redirect page, a
// portal's maintenance page in XHTML sent as XML, a commented page sent as
// text, or an XML error document. Each line says once that the answer could
// not be read, never that a station has not reported or has no forecast,
// shows and saves nothing of the page, and keeps nothing of it: the next line
// after the service recovers shows the report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"
#include "support/UnreadablePages.h"

namespace {

using FakeServices::Reply;

const std::string unreadable = "The weather service sent an answer that could not be read.";
const std::string noticeNote = "No information was obtained, so this says nothing about actual conditions.";

std::string fixture(const std::string& name) {
    return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/" + name);
}

// The body with the media type it is sent as.
FakeServices::Answer sentAs(const std::string& body, const std::string& contentType) {
    FakeServices::Answer answer = Reply(200, body);
    answer.Headers.emplace_back("Content-Type", contentType);
    return answer;
}

struct Page {
    const char* name;
    FakeServices::Answer answer;
    // Words of the page that must never be shown or saved.
    std::vector<std::string> words;
};

std::vector<Page> pages() {
    return {
        {"a redirect page as text/html", sentAs(fixture("unreadable/redirect_page.html"), "text/html"),
         {"192.168.1.1", "refresh", "<html"}},
        {"an XHTML maintenance page as text/xml", sentAs(fixture("unreadable/maintenance_page.xhtml"), "text/xml"),
         {"maintenance", "xhtml", "<?xml"}},
        {"a commented page as text/plain", sentAs(fixture("unreadable/commented_page.html"), "text/plain"),
         {"Captive portal", "Network login", "10.0.0.1"}},
        {"an XML document of another root",
         sentAs("<?xml version=\"1.0\"?><error>Service unavailable</error>", "text/xml"),
         {"Service unavailable", "<error"}},
    };
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

// Words that would take an answer nobody could read for one without reports or forecasts.
void expectNothingSaidAsNone(const std::string& text, const std::string& context) {
    for (const char* words : {"No recent METAR", "has not reported", "No current TAF", "do not have a TAF",
                              "No reports were found", "No forecasts were found", "no report", "no forecast",
                              "none reported a problem"})
        EXPECT_EQ(text.find(words), std::string::npos) << context << " says '" << words << "':\n" << text;
}

void expectNothingOfThePage(const std::string& text, const Page& page, const std::string& context) {
    for (const std::string& words : page.words)
        EXPECT_EQ(text.find(words), std::string::npos) << context << " shows '" << words << "':\n" << text;
}

TEST(ReportReadersWebPages, EveryViewOfMetarAndTafSaysTheAnswerCouldNotBeReadOnce) {
    struct Case {
        const char* line;
        // Times the line says the answer could not be read: once a command line it runs.
        std::size_t said;
        // Words the line says besides.
        const char* note;
    };
    const Case cases[] = {
        {"metar KTRI", 1, ""},
        {"metar KTRI KATL", 1, ""},
        {"metar -x KTRI", 1, ""},
        {"metar -x -d KTRI", 1, ""},
        {"metar -d KTRI", 1, ""},
        {"metar -d --hours 3 KTRI", 1, ""},
        {"metar -d --runway KTRI", 1, ""},
        {"metar --runway 27 --limit 15 KTRI", 1, ""},
        {"metar --summary KTRI KATL", 1, ""},
        {"taf KTRI", 1, ""},
        {"taf KTRI KATL", 1, ""},
        {"taf -x KTRI", 1, ""},
        {"taf -d KTRI", 1, ""},
        {"taf -d --runway KTRI", 1, ""},
        {"taf --at 1800 KTRI", 1, ""},
        {"taf --at 1800-2100 KTRI", 1, ""},
        {"taf --summary KTRI KATL", 1, ""},
        {"export -o ~/metar.txt metar KTRI", 1, "The command printed only a problem message, so no file was written."},
        {"export -o ~/taf.txt taf -d KTRI", 1, "The command printed only a problem message, so no file was written."},
        {"export --pdf -o ~/metar.pdf metar -d KTRI", 1,
         "The command printed only a problem message, so no file was written."},
        {"dataset run reports", 2, "reported a problem or warning (yellow text): step 1, 2."},
    };
    std::string input = "dataset add reports \"metar KTRI\" \"taf -d KTRI\"\n";
    for (const Case& c : cases) input += std::string(c.line) + "\n";
    for (const Page& page : pages()) {
        ProgramSession::Home home;
        FakeServices::Server services("");
        services.Otherwise(page.answer);
        const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, input, services);
        ASSERT_EQ(outputs.commands.size(), std::size(cases) + 1) << page.name << ":\n" << outputs.all;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::string context = std::string(cases[i].line) + " given " + page.name;
            const std::string& output = outputs.commands[i + 1];
            EXPECT_EQ(count(output, unreadable), cases[i].said) << context << ":\n" << output;
            EXPECT_EQ(count(output, noticeNote), cases[i].said) << context << ":\n" << output;
            EXPECT_NE(output.find(cases[i].note), std::string::npos) << context << ":\n" << output;
            expectNothingSaidAsNone(output, context);
            expectNothingOfThePage(output, page, context);
        }
        for (const char* file : {"metar.txt", "taf.txt", "metar.pdf"})
            EXPECT_FALSE(std::filesystem::exists(home.Path() + "/" + file)) << file << " given " << page.name;
    }
}

const std::string metarAddress = "https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0";
const std::string tafAddress = "https://aviationweather.gov/api/data/taf?ids=KTRI&format=xml";

// The service's answer of the fixtures for the address.
std::string served(const std::string& address) {
    return ProgramRun::ReadFile(FakeServices::TestFixtures() + "/" + FakeServices::MatchKey(address));
}

TEST(ReportReadersWebPages, TheLineAfterTheServiceRecoversShowsTheReport) {
    struct Product {
        const char* line;
        std::string address;
        // Words of the report the recovered answer shows.
        const char* shown;
    };
    const Product products[] = {
        {"metar KTRI", metarAddress, "KTRI 091453Z"},
        {"metar -x KTRI", metarAddress, "<raw_text>KTRI 091453Z"},
        {"taf KTRI", tafAddress, "TAF KTRI"},
        {"taf -x KTRI", tafAddress, "<raw_text>TAF KTRI"},
    };
    for (const Page& page : pages()) {
        for (const Product& product : products) {
            const std::string context = std::string(product.line) + " given " + page.name;
            ProgramSession::Home home;
            FakeServices::Server services;
            const std::string answer = served(product.address);
            ASSERT_NE(answer.find(product.shown), std::string::npos) << context;
            services.Route(product.address, {page.answer, Reply(200, answer)});
            const std::string line = std::string(product.line) + "\n";
            const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, line + line, services);
            ASSERT_EQ(outputs.commands.size(), 2u) << context << ":\n" << outputs.all;
            EXPECT_EQ(count(outputs.commands[0], unreadable), 1u) << context << ":\n" << outputs.commands[0];
            EXPECT_EQ(outputs.commands[0].find(product.shown), std::string::npos) << context;
            EXPECT_NE(outputs.commands[1].find(product.shown), std::string::npos) << context << ":\n"
                                                                                  << outputs.commands[1];
            EXPECT_EQ(outputs.commands[1].find(unreadable), std::string::npos) << context << ":\n"
                                                                               << outputs.commands[1];
        }
    }
}

// The decoded report stays whole when only the forecast it is compared with
// comes as a page: the comparison says why it is missing, and export and
// dataset run tell of it as a problem.
TEST(ReportReadersWebPages, TheDecodedReportSaysItsForecastCouldNotBeRead) {
    const std::string taf = "  TAF:       " + unreadable + "\n";
    for (const Page& page : pages()) {
        ProgramSession::Home home;
        FakeServices::Server services;
        services.Route(tafAddress, {page.answer});
        const ProgramSession::Outputs outputs = ProgramSession::RunLines(home,
                                                                         "dataset add decoded \"metar -d KTRI\"\n"
                                                                         "metar -d KTRI\n"
                                                                         "export -o ~/decoded.txt metar -d KTRI\n"
                                                                         "dataset run decoded\n",
                                                                         services);
        ASSERT_EQ(outputs.commands.size(), 4u) << page.name << ":\n" << outputs.all;
        for (std::size_t i = 1; i < outputs.commands.size(); ++i) {
            const std::string& output = outputs.commands[i];
            const std::string context = std::string("line ") + std::to_string(i) + " given " + page.name;
            EXPECT_NE(output.find("Category:"), std::string::npos) << context << ":\n" << output;
            EXPECT_EQ(count(output, taf), 1u) << context << ":\n" << output;
            expectNothingSaidAsNone(output, context);
            expectNothingOfThePage(output, page, context);
        }
        EXPECT_NE(outputs.commands[2].find("The command reported a problem or a warning; it is in the file too."),
                  std::string::npos)
            << outputs.commands[2];
        EXPECT_NE(outputs.commands[3].find("reported a problem or warning (yellow text): step 1."), std::string::npos)
            << outputs.commands[3];
        const std::string saved = home.ReadFile("decoded.txt");
        EXPECT_EQ(count(saved, taf), 1u) << saved;
        expectNothingOfThePage(saved, page, page.name);
    }
}

// --runway without a runway needs the airport's runway ends: a look-up that
// fails names its cause in place of the crosswinds, never "No runway data found".
TEST(ReportReadersWebPages, TheCrosswindsOfEveryRunwaySayWhyTheRunwaysAreNotKnown) {
    const std::string airportAddress = "https://aviationweather.gov/api/data/airport?format=json&ids=KTRI";
    struct Failure {
        const char* name;
        FakeServices::Answer answer;
        std::string cause;
    };
    const Failure failures[] = {
        {"a redirect page", sentAs(fixture("unreadable/redirect_page.html"), "text/html"), unreadable},
        {"a commented page as text/plain", sentAs(fixture("unreadable/commented_page.html"), "text/plain"),
         unreadable},
        {"an XML document", sentAs("<?xml version=\"1.0\"?><error>Service unavailable</error>", "text/xml"),
         unreadable},
        {"an error status", Reply(500, "Internal Server Error"),
         "The weather service returned an error (HTTP 500): Internal Server Error."},
    };
    const std::string metar = "Crosswind: The runways of KTRI are not known. ";
    const std::string taf = "The runways of KTRI are not known, so no crosswind is shown. ";
    for (const Failure& failure : failures) {
        ProgramSession::Home home;
        FakeServices::Server services;
        services.Route(airportAddress, {failure.answer});
        const ProgramSession::Outputs outputs =
            ProgramSession::RunLines(home, "metar -d --runway KTRI\ntaf -d --runway KTRI\n", services);
        ASSERT_EQ(outputs.commands.size(), 2u) << failure.name << ":\n" << outputs.all;
        EXPECT_EQ(count(UnreadablePages::Unwrapped(outputs.commands[0]), metar + failure.cause), 1u) << failure.name << ":\n"
                                                                                   << outputs.commands[0];
        EXPECT_EQ(count(UnreadablePages::Unwrapped(outputs.commands[1]), taf + failure.cause), 1u) << failure.name << ":\n"
                                                                                 << outputs.commands[1];
        for (const std::string& output : outputs.commands)
            EXPECT_EQ(output.find("No runway data found"), std::string::npos) << failure.name << ":\n" << output;
    }
}

}  // namespace
