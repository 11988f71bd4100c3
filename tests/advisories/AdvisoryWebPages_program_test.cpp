// Whole-program runs of the advisory and pilot-report commands while the
// network answers with a web page of its own in every shape such pages take
// (a commented page or an XHTML maintenance page sent as plain text or XML, a
// redirect or sign-in page sent as HTML), with junk, with JSON of another
// shape, or with its JSON or XML where text was asked: each line says once
// that the answer could not be read and shows nothing of it, never that
// nothing is in effect or matched; nothing the reader refused is kept, so the
// same lines show the products once the service answers again.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/Sqlite.h"
#include "fakes/FakeServices.h"
#include "geo/RouteStore.h"
#include "support/ProgramRun.h"
#include "support/ProgramSession.h"

namespace {

const std::string unreadable = "The weather service sent an answer that could not be read.\n"
                               "No information was obtained, so this says nothing about actual conditions.\n";

// A home with KTRI and KATL in the station table and the route home between them.
class RouteHome : public ProgramSession::Home {
public:
    RouteHome() {
        Exec(RouteStore::RoutesTable);
        Exec("INSERT INTO Routes(name, waypoints, created) VALUES ('home', 'KTRI KATL', '2026-11-01 12:00:00')");
    }
};

std::string testFile(const std::string& path) { return ProgramRun::ReadFile(std::string(QUILLWING_TESTS_DIR) + "/" + path); }

// An answer of the data API's fixtures, or of a whole-program case's files.
std::string fixture(const std::string& path) { return testFile("fixtures/services/aviationweather.gov/api/data/" + path); }
std::string caseFile(const std::string& path) { return testFile("e2e/cases/" + path); }

FakeServices::Answer sentAs(const std::string& body, const std::string& contentType) {
    FakeServices::Answer answer = FakeServices::Reply(200, body);
    answer.Headers.emplace_back("Content-Type", contentType);
    return answer;
}

// The shape of an answer nobody could read.
struct Shape {
    const char* name;
    FakeServices::Answer answer;
};

std::vector<Shape> pageShapes() {
    const std::string commented = testFile("fixtures/unreadable/commented_page.html");
    const std::string maintenance = testFile("fixtures/unreadable/maintenance_page.xhtml");
    return {{"a commented page as text/plain", sentAs(commented, "text/plain")},
            {"a maintenance page as text/xml", sentAs(maintenance, "text/xml; charset=UTF-8")},
            {"a maintenance page as text/plain", sentAs(maintenance, "text/plain")}};
}

// The start of a gzip stream a proxy sent without saying it was compressed.
std::string compressedJunk() {
    std::string junk("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    for (int i = 0; i < 300; ++i) junk += static_cast<char>((i * 53 + 7) % 256);
    return junk;
}

// One command line, the data-API path it asks, the service's answer and a
// text of it the line shows once the service answers.
struct Line {
    const char* line;
    const char* path;
    std::string product;
    const char* shown;
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

// Runs the lines while every path answers in the shape, then the same lines
// again once the service answers: nothing of the shape was kept.
void expectSaidOnceAndNothingKept(const std::vector<Line>& lines, const Shape& shape) {
    const std::string address = "https://aviationweather.gov/api/data/";
    std::map<std::string, int> asked;
    for (const Line& line : lines) ++asked[line.path];
    RouteHome home;
    FakeServices::Server services("");
    std::string input;
    for (const Line& line : lines) {
        // Each line asking the path meets the shape once, then the product answers.
        std::vector<FakeServices::Answer> answers(static_cast<std::size_t>(asked[line.path]), shape.answer);
        answers.push_back(FakeServices::Reply(200, line.product));
        services.Route(address + line.path, answers);
        input += std::string(line.line) + "\n";
    }
    for (const Line& line : lines) input += std::string(line.line) + "\n";
    const ProgramSession::Outputs outputs = ProgramSession::RunLines(home, input, services);
    ASSERT_EQ(outputs.commands.size(), lines.size() * 2) << shape.name << ":\n" << outputs.all;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string context = std::string(lines[i].line) + " given " + shape.name;
        EXPECT_EQ(outputs.commands[i], unreadable) << context;
        const std::string& recovered = outputs.commands[lines.size() + i];
        EXPECT_NE(recovered.find(lines[i].shown), std::string::npos) << context << ", then answered:\n" << recovered;
        EXPECT_EQ(count(recovered, "could not be read"), 0u) << context << ", then answered:\n" << recovered;
    }
}

// Every text product, each line with its product.
std::vector<Line> textProductLines() {
    const std::string decoded = caseFile("pirep_examples_places/pirep_near_KTRI_decoded.txt");
    return {
        {"isigmet", "isigmet?format=raw", fixture("isigmet?format=raw"), "Hazard: "},
        {"isigmet --summary", "isigmet?format=raw", fixture("isigmet?format=raw"), " Leave out --summary"},
        {"airsigmet", "airsigmet?format=raw", caseFile("airsigmet_examples/airsigmet_raw.txt"), "SIGMET"},
        {"cwa", "cwa?format=raw", caseFile("cwa_examples_units/cwa_raw.txt"), "CWA"},
        {"mis ZNY", "mis?format=text&loc=zny", fixture("mis?format=text&loc=zny"), "ZNY MIS 01 VALID 131815-140230"},
        {"areafcst aknorth", "areafcst?format=raw&region=aknorth", fixture("areafcst?format=raw&region=aknorth"),
         "AREA FORECAST - AKNORTH"},
        {"fcstdisc KMRX", "fcstdisc?cwa=KMRX&type=afd", fixture("fcstdisc?cwa=KMRX&type=afd"),
         "FORECAST DISCUSSION - KMRX"},
        {"pirep KTRI", "pirep?format=raw&age=6&id=KTRI&distance=100",
         caseFile("pirep_examples_stations/pirep_KORD_100.txt"), "PIA UA /OV PIA/TM 0952/FL370"},
        {"pirep KTRI --decoded", "pirep?format=decoded&age=6&id=KTRI&distance=100", decoded, "PIREP Text: "},
        {"pirep KTRI --limit 5", "pirep?format=decoded&age=6&id=KTRI&distance=100", decoded, " pilot report"},
    };
}

TEST(AdvisoryWebPagesProgram, EveryTextProductSaysAPageCouldNotBeReadOnceAndKeepsNothingOfIt) {
    for (const Shape& shape : pageShapes()) expectSaidOnceAndNothingKept(textProductLines(), shape);
}

// The text of a page from its first tag of the kind on: the page a network
// sends without the tags that open a whole page.
std::string pageFrom(const std::string& file, const std::string& tag) {
    const std::string page = testFile("fixtures/unreadable/" + file);
    return page.substr(page.find(tag));
}

// No text product opens with markup: a page opening with any tag, after a
// comment or a byte-order mark too, or a bulletin a portal relays inside a
// tag, is no bulletin, and is not kept.
TEST(AdvisoryWebPagesProgram, EveryTextProductSaysAnAnswerOpeningWithAnyTagCouldNotBeRead) {
    const std::string comment = "<!-- Captive portal: unauthenticated clients are sent here -->\n";
    const Shape shapes[] = {
        {"a page opening with its title", sentAs(pageFrom("sign_in_page.html", "<title>"), "text/plain")},
        {"a page opening with a meta tag", sentAs(pageFrom("redirect_page.html", "<meta"), "text/plain")},
        {"a page opening with a div", sentAs(pageFrom("sign_in_page.html", "<div"), "text/plain")},
        {"a page opening with a form", sentAs(pageFrom("sign_in_page.html", "<form"), "text/plain")},
        {"a page opening with a heading, after a byte-order mark",
         sentAs("\xEF\xBB\xBF\r\n" + pageFrom("maintenance_page.xhtml", "<h1>"), "text/plain")},
        {"a paragraph after a comment",
         sentAs(comment + pageFrom("commented_page.html", "<p>"), "text/plain; charset=utf-8")},
        {"a bulletin inside a pre tag",
         sentAs("<pre>\n" + fixture("mis?format=text&loc=zny") + "</pre>\n", "text/plain")},
    };
    for (const Shape& shape : shapes) expectSaidOnceAndNothingKept(textProductLines(), shape);
}

TEST(AdvisoryWebPagesProgram, EveryJsonListingSaysAnAnswerOfAnotherKindCouldNotBeReadOnce) {
    const std::string gairmets = fixture("gairmet?format=json");
    const std::vector<Line> lines = {
        {"gairmet", "gairmet?format=json", gairmets, " G-AIRMET advisories."},
        {"gairmet --route home", "gairmet?format=json", gairmets, "Advisories that apply to: Route HOME"},
        {"gairmet KTRI --json", "gairmet?format=json", gairmets, "["},
        {"airsigmet --json", "airsigmet?format=json", caseFile("airsigmet_examples/airsigmet.json"), "rawAirSigmet"},
        {"airsigmet --near KATL --radius 700", "airsigmet?format=json", caseFile("airsigmet_examples/airsigmet.json"),
         "ADVISORIES WITHIN 700 NM OF KATL"},
        {"cwa --limit 5", "cwa?format=json", caseFile("cwa_examples_units/cwa.json"), " advisor"},
        {"pirep KTRI --json", "pirep?format=json&age=6&id=KTRI&distance=100",
         caseFile("pirep_examples_places/pirep_near_KTRI.json"), "rawOb"},
    };
    std::vector<Shape> shapes = pageShapes();
    shapes.push_back({"a redirect page as text/html",
                      sentAs(testFile("fixtures/unreadable/redirect_page.html"), "text/html")});
    shapes.push_back({"a sign-in page as text/html",
                      sentAs(testFile("fixtures/unreadable/sign_in_page.html"), "text/html; charset=utf-8")});
    shapes.push_back({"compressed junk", sentAs(compressedJunk(), "application/json")});
    shapes.push_back({"an error object", sentAs(R"({"error":"Service busy"})", "application/json")});
    shapes.push_back({"a list of no advisory", sentAs(R"([null,"busy",{"status":503}])", "application/json")});
    for (const Shape& shape : shapes) expectSaidOnceAndNothingKept(lines, shape);
}

TEST(AdvisoryWebPagesProgram, ATextProductSaysTheServicesJsonOrXmlCouldNotBeReadNotThatNothingMatched) {
    const std::vector<Line> lines = {
        {"isigmet EGTT", "isigmet?format=raw", "", ""},
        {"cwa ZJX", "cwa?format=raw", "", ""},
        {"airsigmet --type sigmet", "airsigmet?format=raw", "", ""},
        {"airsigmet --type airmet", "airsigmet?format=raw", "", ""},
        {"mis ZNY", "mis?format=text&loc=zny", "", ""},
        {"pirep KTRI", "pirep?format=raw&age=6&id=KTRI&distance=100", "", ""},
        {"fcstdisc KMRX", "fcstdisc?cwa=KMRX&type=afd", "", ""},
    };
    const Shape shapes[] = {
        {"an error object", sentAs(R"({"error":"Service busy"})", "application/json")},
        {"an empty list", sentAs("[]", "application/json")},
        {"the service's XML document", sentAs(fixture("taf?format=xml&ids=KTRI"), "text/xml")},
    };
    for (const Shape& shape : shapes) expectSaidOnceAndNothingKept(lines, shape);
}

}  // namespace
