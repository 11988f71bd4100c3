// Whole-program runs in the account shapes Linux gives: no Documents folder
// yet, Documents named by the desktop's user-dirs.dirs, and no HOME at all.
// Charts, exports and "~/" must land where that account keeps its files.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Strings.h"
#include "fakes/FakeServices.h"
#include "support/CaseFolder.h"
#include "support/ChartPdfs.h"
#include "support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

const std::string search = "https://www.faa.gov/air_traffic/flight_info/aeronav/digital_products/dtpp/search/";
const std::string chartServer = "https://aeronav.faa.gov/d-tpp/2611/";

// The airport answers and stations of the case of the FAA downloads, with
// KTRI's two approach plates on the FAA chart server.
class AccountFolders : public ::testing::Test {
protected:
    ProgramRun::TempHome home;
    FakeServices::Server services;
    std::map<std::string, std::string> environment;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(CaseFolder::SetUp(CaseFolder::Of("airport_faa_download"), home, services, environment, error))
            << error;
        services.Route(search,
                       {FakeServices::Reply(200, "<option value=\"2611\" selected=\"selected\">Oct 29</option>")});
        services.Route(search + "results/?ident=KTRI&cycle=2611",
                       {FakeServices::Reply(200, "<table>\n"
                                                 "<tr><td>IAP</td><td><a href=\"" + chartServer +
                                                     "00426il5.pdf\">ILS OR LOC RWY 05</a></td></tr>\n"
                                                     "<tr><td>IAP</td><td><a href=\"" + chartServer +
                                                     "00426r23.pdf\">RNAV (GPS) RWY 23</a></td></tr>\n</table>")});
        for (const char* file : {"00426il5.pdf", "00426r23.pdf"})
            services.Route(chartServer + file, {FakeServices::Reply(200, ChartPdfs::Make({{file}}))});
    }

    std::string Run(const std::string& input, const std::map<std::string, std::string>& extra = {},
                    const std::string& program = QUILLWING_BINARY) {
        std::map<std::string, std::string> variables = environment;
        for (const auto& [name, value] : extra) variables[name] = value;
        return ProgramRun::Run(home, input + "exit\n", variables, {}, program).output;
    }

    // The plates of KTRI in the folder, by name.
    static std::vector<std::string> Plates(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(folder + "/KTRI", missing))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

const std::vector<std::string> bothPlates = {"KTRI IAP ILS OR LOC RWY 05.pdf", "KTRI IAP RNAV (GPS) RWY 23.pdf"};

// The home of the running user as the password database gives it.
std::string accountHome() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// A folder of its own in the account's real home, removed at the end: the
// only way to see where "~/" leads when HOME is not set.
class FolderInAccountHome {
public:
    FolderInAccountHome() {
        std::string pattern = fs::path(accountHome()) / "quillwing-account-test-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~FolderInAccountHome() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    FolderInAccountHome(const FolderInAccountHome&) = delete;
    FolderInAccountHome& operator=(const FolderInAccountHome&) = delete;

    std::string path;
};

}  // namespace

TEST_F(AccountFolders, ChartsAndExportsGoToTheDocumentsFolderOfTheAccountMadeWhenMissing) {
    struct Case {
        const char* account;
        const char* userDirs;           // ~/.config/user-dirs.dirs, none when null
        const char* documentsVariable;  // XDG_DOCUMENTS_DIR under the home, unset when null
        const char* documents;          // where the charts and the export must land, under the home
    };
    const Case cases[] = {
        {"no Documents yet", nullptr, nullptr, "Documents"},
        {"XDG_DOCUMENTS_DIR naming a missing folder", nullptr, "papers/new", "papers/new"},
        {"a German desktop", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", nullptr,
         "Dokumente"},
        {"user-dirs naming an absolute folder", "XDG_DOCUMENTS_DIR=\"/HOME/Unterlagen\"\n", nullptr, "Unterlagen"},
        {"the environment before user-dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "papers", "papers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        fs::remove_all(home.Path() + "/.config");
        for (const char* folder : {"Documents", "Dokumente", "Unterlagen", "papers"})
            fs::remove_all(home.Path() + "/" + folder);
        // "/HOME" stands for the temporary home, which an absolute line must name itself.
        if (c.userDirs != nullptr)
            home.WriteFile(".config/user-dirs.dirs", Strings::ReplaceAll(c.userDirs, "/HOME", home.Path()));
        std::map<std::string, std::string> extra;
        if (c.documentsVariable != nullptr) extra["XDG_DOCUMENTS_DIR"] = home.Path() + "/" + c.documentsVariable;
        const std::string documents = home.Path() + "/" + c.documents;

        const std::string output = Run("airport KTRI --plates\nexport -o notes.txt convert -f 20\n", extra);
        EXPECT_NE(output.find("2 of 2 chart(s) saved in " + documents + "/KTRI\n"), std::string::npos) << output;
        EXPECT_EQ(Plates(documents), bothPlates);
        EXPECT_NE(output.find("Saved to " + documents + "/notes.txt"), std::string::npos) << output;
        EXPECT_TRUE(fs::is_regular_file(documents + "/notes.txt"));
        EXPECT_EQ(fs::exists(home.Path() + "/Documents"), std::string(c.documents) == "Documents")
            << "no English Documents is made beside the account's own";
    }
}

TEST_F(AccountFolders, AMissingFolderTypedForTheChartsIsSaidAndNothingIsMade) {
    struct Case { std::string typed; std::string said; };
    const Case cases[] = {
        // A name in Documents, whether or not Documents is there yet.
        {"trips", "The folder '" + home.Path() + "/Documents/trips' does not exist. Nothing was saved."},
        {"trips/tennessee",
         "The folder '" + home.Path() + "/Documents/trips/tennessee' does not exist. Nothing was saved."},
        // Named as looked for, as export names a missing folder, "~" made whole.
        {"~/trips", "The folder '" + home.Path() + "/trips' does not exist. Nothing was saved."},
        {"~/charts/", "The folder '" + home.Path() + "/charts/' does not exist. Nothing was saved."},
        {home.Path() + "/trips", "The folder '" + home.Path() + "/trips' does not exist. Nothing was saved."},
    };
    for (const bool withDocuments : {false, true}) {
        fs::remove_all(home.Path() + "/Documents");
        if (withDocuments) fs::create_directories(home.Path() + "/Documents");
        for (const Case& c : cases) {
            const std::string output = Run("airport KTRI --plates -o " + c.typed + "\n");
            EXPECT_NE(Strings::ReplaceAll(output, "\n  ", " ").find(c.said), std::string::npos)
                << c.typed << (withDocuments ? " with Documents\n" : " without Documents\n") << output;
            EXPECT_EQ(output.find("chart(s) saved"), std::string::npos) << output;
            EXPECT_EQ(fs::exists(home.Path() + "/Documents"), withDocuments) << c.typed;
            EXPECT_FALSE(fs::exists(home.Path() + "/trips")) << c.typed;
        }
    }
}

TEST_F(AccountFolders, WithoutHomeTildeIsTheHomeOfTheAccountForExportsAndCharts) {
    FolderInAccountHome own;
    if (own.path.empty()) GTEST_SKIP() << "the account's home " << accountHome() << " takes no folder";
    const std::string typed = "~/" + fs::path(own.path).filename().string();
    // The program started as systemd, cron or "env -i" start it: no HOME at all.
    home.WriteFile("bin/without-home", "#!/bin/sh\nexec env -u HOME '" QUILLWING_BINARY "'\n");
    chmod((home.Path() + "/bin/without-home").c_str(), 0755);

    const std::string output =
        Run("export -o " + typed + "/notes.txt convert -f 20\nairport KTRI --plates -o " + typed + "\n",
            {{"XDG_DOCUMENTS_DIR", home.Path() + "/Documents"}}, home.Path() + "/bin/without-home");
    EXPECT_NE(output.find("Saved to " + own.path + "/notes.txt"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_regular_file(own.path + "/notes.txt"));
    EXPECT_NE(output.find("2 of 2 chart(s) saved in " + own.path + "/KTRI\n"), std::string::npos) << output;
    EXPECT_EQ(Plates(own.path), bothPlates);
    EXPECT_FALSE(fs::exists(home.Path() + "/Documents")) << "nothing went to Documents";
}
