#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "fakes/FakeServices.h"
#include "prefs/Prefs.h"
#include "support/ShellTestSupport.h"
#include "taf/tafCommand.h"
#include "tafTest.h"
#include "wxdecode/DecodeTestSupport.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string xmlEscaped(const std::string& text) {
    return Strings::ReplaceAll(Strings::ReplaceAll(Strings::ReplaceAll(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

class TafViews : public ::testing::Test {
protected:
    void SetUp() override {
        tafCommand::Run.TAFShowDecoded = false;
        tafCommand::Run.TAFShowXML = false;
        tafCommand::Run.TAFAtGiven = false;
        tafCommand::Run.TAFRunwayHeading = -1;
        tafCommand::Run.TAFAllRunways = false;
        tafCommand::Run.TAFLimit = 0;
    }
    void TearDown() override { ConsoleOut::EndAllCaptures(); }

    static std::string printed(const std::function<void()>& action) {
        ConsoleOut::BeginCapture(true);
        action();
        return ConsoleOut::EndCapture();
    }
};

TEST_F(TafViews, RawViewBreaksEveryCollectedForecastAtItsFromGroups) {
    DecodeTest::NowScope now("2019-11-05T00:00:00Z");
    std::istringstream lines(readFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/reports/tafs_collected.tsv"));
    std::string line;
    std::getline(lines, line);  // heading
    int count = 0;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields = Strings::Split(line, '\t');
        ASSERT_EQ(fields.size(), 3u) << line;
        const std::string raw = fields[2];
        tafTest::Document doc("<TAF><raw_text>" + xmlEscaped(raw) + "</raw_text><station_id>X</station_id></TAF>");
        ASSERT_NE(doc.Root(), nullptr) << raw;
        std::string out = printed([&] { tafCommand::PrintTAF(doc.Root()); });
        std::vector<std::string> screen = Strings::Split(out, '\n');
        std::size_t fromGroups = 0;
        for (std::size_t at = raw.find(" FM"); at != std::string::npos; at = raw.find(" FM", at + 1)) ++fromGroups;
        ASSERT_GE(screen.size(), fromGroups + 1) << raw;
        std::string joined;
        for (std::size_t i = 0; i <= fromGroups; ++i) {
            std::string piece = Strings::ReplaceAll(screen[i], "\r", "");
            if (i > 0) {
                EXPECT_EQ(piece.substr(0, 7), "     FM") << raw;
                piece = " " + piece.substr(5);
            }
            joined += piece;
        }
        EXPECT_EQ(joined, raw);
        ++count;
    }
    EXPECT_GT(count, 300);
}

TEST_F(TafViews, DecodedViewAndSummaryLineOfTheLegacyDocuments) {
    struct Case {
        const char* file;
        const char* now;
        const char* firstLine;  // the category line of the first forecast
    };
    const std::vector<Case> cases = {
        {"KPHL_TAF_XML.xml", "2019-10-27T11:00:00Z",
         "  Flight category now: MVFR. Lowest in the forecast: IFR from 10-27 13:00Z."},
        {"KTCC_TAF_WindSheer_XML.xml", "2019-01-01T00:00:00Z", nullptr},
        {"PASY_Icing_Turbulence_TAF_XML.xml", "2019-01-01T00:00:00Z", nullptr},
        {"KMUI_TAF_XML.xml", "2019-11-05T06:00:00Z", nullptr},
        {"TAF_URSS_ADDS.xml", "2019-01-01T00:00:00Z", nullptr},
    };
    ShellTest::DataHome home;
    home.Home().WriteFile(".local/share/Quillwing/prefs.txt", "time=zulu\nunits=us\n");
    Prefs::ForgetForTests();
    ASSERT_TRUE(ShellTest::OpenDatabase());
    tafCommand::Run.TAFShowDecoded = true;
    for (const Case& c : cases) {
        DecodeTest::NowScope now(c.now);
        tafCommand::Run.TAF_XML = readFile(std::string(QUILLWING_TESTS_DIR) + "/fixtures/taf/" + c.file);
        ASSERT_FALSE(tafCommand::Run.TAF_XML.empty()) << c.file;
        tafCommand::Run.askedFor.clear();
        std::string out = printed([] { EXPECT_TRUE(tafCommand::Process_TAF_XML()); });
        EXPECT_NE(out.find("Winds:"), std::string::npos) << c.file;
        if (c.firstLine != nullptr) {  // checked by hand against the document
            EXPECT_NE(out.find(std::string(c.firstLine) + "\r\n"), std::string::npos) << c.file << "\n" << out;
        }
    }
    Prefs::ForgetForTests();
}

TEST_F(TafViews, OrderFollowsTheStationsAsked) {
    DecodeTest::NowScope now("2026-11-09T15:40:00Z");
    auto taf = [](const char* id) {
        return std::string("<TAF><raw_text>TAF ") + id + " 091123Z 0912/1012 27006KT P6SM SKC</raw_text><station_id>" +
               id + "</station_id></TAF>";
    };
    tafCommand::Run.TAF_XML = "<response><data>" + taf("KATL") + taf("KTRI") + taf("KZZZ") + taf("KTRI") +
                          "<TAF><raw_text>TAF 091123Z</raw_text></TAF></data></response>";
    tafCommand::Run.askedFor = {"KTRI", "KBOS", "katl", "KBOS"};
    std::string out = printed([] { EXPECT_TRUE(tafCommand::Process_TAF_XML()); });
    std::vector<std::string> order;
    for (const std::string& line : Strings::Split(out, '\n')) {
        if (line.rfind("TAF ", 0) == 0) order.push_back(line.substr(4, 4));
        if (line.rfind("No current TAF has been issued for ", 0) == 0) order.push_back("none " + line.substr(35, 4));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"KTRI", "KTRI", "none KBOS", "KATL", "none KBOS", "KZZZ", "0911"}));
}

TEST_F(TafViews, XmlViewAndMalformedDocuments) {
    tafCommand::Run.askedFor = {"KTRI"};
    tafCommand::Run.TAFShowXML = true;
    tafCommand::Run.TAF_XML = "<response><data></data></response>";
    EXPECT_EQ(printed([] { EXPECT_TRUE(tafCommand::Process_TAF_XML()); }), "\r\n<response><data></data></response>\r\n");
    tafCommand::Run.TAF_XML = "<response><data>";
    std::string out = printed([] { EXPECT_FALSE(tafCommand::Process_TAF_XML()); });
    EXPECT_EQ(out.rfind("XML error: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    tafCommand::Run.TAFShowXML = false;
    tafCommand::Run.TAF_XML = "<response><data></data></response>";
    out = printed([] { EXPECT_TRUE(tafCommand::Process_TAF_XML()); });
    EXPECT_EQ(out,
              "No current TAF has been issued for KTRI. The weather service answered normally; many airports do not\r\n"
              "  have a TAF.\r\n");
}

}  // namespace
