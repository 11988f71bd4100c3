// Whole-program runs of the airport report while this cycle's FAA lists are
// not stored yet: the downloads leave nothing of their own in piped output.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/CaseFolder.h"
#include "support/ProgramRun.h"
#include "support/ZipFiles.h"

namespace {

const char* const contactsArchive = "https://nfdc.faa.gov/webContent/28DaySub/extra/29_Oct_2026_APT_CSV.zip";
const char* const weatherArchive = "https://nfdc.faa.gov/webContent/28DaySub/extra/29_Oct_2026_AWOS_CSV.zip";

}  // namespace

// With the answers, stations and instant of the whole-program case of the FAA
// downloads, one list takes longer than the 5 s of a progress dot and one the
// FAA server does not have: no dot, no empty line of the downloads, and one
// line saying the contacts could not be had, and why, under the contact rows
// it stands for, not among the airspace's lines.
TEST(InfoProgram, SlowAndMissingFaaListsLeaveOneLineInPipedOutput) {
    const auto folder = CaseFolder::Of("airport_faa_download");
    ProgramRun::TempHome home;
    FakeServices::Server services;
    std::map<std::string, std::string> environment;
    std::string error;
    ASSERT_TRUE(CaseFolder::SetUp(folder, home, services, environment, error)) << error;
    const std::string contacts =
        ProgramRun::ReadFile((folder / "nasr" / "29_Oct_2026_APT_CSV.zip" / "APT_CON.csv").string());
    services.Route(contactsArchive,
                   {FakeServices::Reply(200, ZipFiles::Make({{"CSV_Data/APT_CON.csv", contacts}}, false), 5500)});
    services.Route(weatherArchive, {FakeServices::Reply(404, "Not found")});

    const std::string run = ProgramRun::Run(home, "info KTRI\nexit\n", environment).output;
    // What info printed, after the banner's own empty lines.
    const std::string output = run.substr(run.find("> "));
    const std::vector<std::string> lines = Strings::Split(output, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(Strings::Trim(lines[i]), ".") << "line " << i << "\n" << output;
        if (i > 0) {
            EXPECT_FALSE(lines[i - 1].empty() && lines[i].empty()) << "line " << i << "\n" << output;
        }
    }
    EXPECT_NE(output.find("GENE CASSIDY   (423) 325-6001\n"), std::string::npos) << output;
    const auto lineStarting = [&](const std::string& start) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); });
    };
    const auto warning = std::find(lines.begin(), lines.end(),
                                   "  The FAA contact data could not be retrieved. The FAA's site returned an error "
                                   "(HTTP 404).");
    ASSERT_TRUE(warning != lines.end() && warning != lines.begin() && warning + 1 != lines.end()) << output;
    EXPECT_TRUE(warning[-1].starts_with("  Owner ")) << "under the last contact row:\n" << output;
    EXPECT_TRUE(warning[1].starts_with("  Tower ")) << "before the rows after them:\n" << output;
    const auto airspace = lineStarting("  Airspace ");
    ASSERT_TRUE(airspace != lines.end() && airspace + 1 != lines.end()) << output;
    EXPECT_EQ(airspace[1], "  All the classes over this position, lowest first:") << output;
    EXPECT_NE(output.find("  Frequencies (MHz):\n    118.250  ATIS, TRI ASOS"), std::string::npos) << output;
}
