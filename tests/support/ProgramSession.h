#pragma once
// ProgramSession: whole-program runs of the preference and time commands: a
// temporary home where the terms were agreed to, and the output of each
// command line cut at the prompts.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/StationTable.h"
#include "common/Regex.h"
#include "common/Sqlite.h"
#include "fakes/FakeServices.h"
#include "support/ProgramRun.h"

namespace ProgramSession {

// A home where the terms were agreed to, the preferences are those given
// (none at all for nullptr: a first run) and the station list holds KTRI and KATL.
class Home : public ProgramRun::TempHome {
public:
    explicit Home(const char* prefs = "color=off\nunits=us\n") {
        WriteFile(".local/share/Quillwing/terms_accepted.txt", ProgramRun::AgreementLine);
        if (prefs != nullptr) WriteFile(".local/share/Quillwing/prefs.txt", prefs);
        Sqlite::Database database;
        std::string error;
        if (!database.Open(QuillwingFolder() + "/QWG_Data.sqlite", error)) throw std::runtime_error(error);
        database.Exec(StationTable::StationsTable);
        database.Exec(
            "INSERT INTO Stations(station_id, iata_id, faa_id, latitude, longitude, site, state, country) VALUES "
            "('KTRI', 'TRI', 'TRI', 36.4797, -82.3989, 'Bristol/Tri-Cities Arpt', 'TN', 'US'), "
            "('KATL', 'ATL', 'ATL', 33.6297, -84.4422, 'Atlanta/Hartsfield-Jackson Intl', 'GA', 'US')");
    }
    // Runs statements on the program's database: the rows a test needs there beforehand.
    void Exec(const std::string& statements) const {
        Sqlite::Database database;
        std::string error;
        if (!database.Open(QuillwingFolder() + "/QWG_Data.sqlite", error)) throw std::runtime_error(error);
        database.Exec(statements);
    }
    std::vector<std::string> Zones() const {
        Sqlite::Database database;
        std::string error;
        std::vector<std::string> rows;
        if (!database.Open(QuillwingFolder() + "/QWG_Data.sqlite", error) || !database.TableExists("Timezones"))
            return rows;
        Sqlite::Statement select(database, "SELECT key, zone FROM Timezones ORDER BY key");
        while (select.Step()) rows.push_back(select.Text(0) + "=" + select.Text(1));
        return rows;
    }
};

// What each command line printed: the output cut at every prompt, without the
// start-up before the first prompt. The busy notice, which shows only when a
// request happens to take half a second, is left out.
inline std::vector<std::string> CommandOutputs(const std::string& output) {
    static const Regex prompt(R"((\x1b\[[0-9;]*m)?\d\d-\d\d \d\d:\d\dZ(\x1b\[0m)? (\x1b\[[0-9;]*m)?\([^)]*\)(\x1b\[0m)? > )");
    std::vector<std::string> pieces;
    std::string text = ProgramRun::WithoutBusyNotices(output);
    std::vector<RegexMatch> prompts = prompt.FindAll(text);
    for (std::size_t i = 0; i + 1 < prompts.size(); ++i)
        pieces.push_back(text.substr(prompts[i].End(), prompts[i + 1].Start() - prompts[i].End()));
    return pieces;
}

// One run: everything printed and what each command line printed.
struct Outputs {
    std::string all;
    std::vector<std::string> commands;
};

// Runs the command lines and exit, at the instant given, in New York unless
// the environment says otherwise.
inline Outputs RunLines(const Home& home, const std::string& input, const FakeServices::Server& services,
                   std::map<std::string, std::string> environment = {}) {
    environment.emplace("QUILLWING_NOW", "2026-11-09T15:40:43Z");
    environment.emplace("QUILLWING_SERVICE_ROOT", services.Root());
    environment.emplace("TZ", "America/New_York");
    ProgramRun::Result result = ProgramRun::Run(home, input + "exit\n", environment);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    Outputs outputs{result.output, CommandOutputs(result.output)};
    // The exit line prints nothing but the line end after the last prompt.
    const std::string end = " > \n";
    EXPECT_TRUE(outputs.all.size() >= end.size() && outputs.all.compare(outputs.all.size() - end.size(), end.size(), end) == 0)
        << outputs.all;
    return outputs;
}

}  // namespace ProgramSession
