/*
 * Carries out `route copy`, `route rename`, `route delete` and `route list` directly against the
 * Routes table. The first three read the route through RouteStore::LoadRoute and treat an empty
 * list as not found, unless RouteStore::LastReadFailed shows that the read itself failed. Only
 * then do they run one SQL statement inside a catch for Sqlite::Error.
 */
#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "common/Strings.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "geo/RouteStore.h"
#include "platform/Clock.h"
#include "routes/routeCommandParts.h"

namespace routeCommand {
namespace {

// A route name as typed, read the one way every sub-command reads it.
std::string nameAt(const ParsedCommand& command, std::size_t index) {
    // Trimmed and lower-cased the way AddRoute reads names, so "ksfo-oak " and "KSFO-OAK" reach
    // the same row.
    return Strings::ToLower(Strings::Trim(command.Args[index]));
}

}  // namespace

void CopyRoute(ParsedCommand& command, bool copy) {
    const std::string verb = copy ? "copy" : "rename";
    if (command.Args.size() < 3) {
        ShellFormat::Warn("Usage: route " + verb + " NAME NEWNAME");
        return;
    }
    const std::string oldName = nameAt(command, 1);
    const std::string newName = nameAt(command, 2);
    const std::vector<std::string> waypoints = RouteStore::LoadRoute(oldName);
    if (waypoints.empty()) {
        if (!RouteStore::LastReadFailed)
            ShellFormat::Warn("Route '" + oldName + "' not found.");
        return;
    }
    // The new name is checked only after the old route is found, so a missing source is reported
    // first.
    if (!CheckNewName(newName)) return;
    if (newName == oldName) {
        ShellFormat::Warn("The new name is the same as the old one.");
        return;
    }
    // An existing target is refused rather than overwritten.
    if (!RouteStore::LoadRoute(newName).empty()) {
        ShellFormat::Warn("Route '" + newName + "' already exists. Nothing was changed.");
        return;
    }
    // After a failed read, the empty list would look like a free name, so no statement is run.
    if (RouteStore::LastReadFailed) return;
    try {
        auto& database = AppDatabase::Connection();
        if (copy) {
            // A copy gets a fresh created time; a rename changes only the name, keeping the row's
            // waypoints and created time.
            Sqlite::Statement(database, "INSERT INTO Routes(name, waypoints, created) VALUES (?, ?, ?)")
                .BindAll(newName, Strings::Join(waypoints, " "), Clock::LocalDateTimeText())
                .Run();
            ConsoleOut::WriteLine("Route '" + oldName + "' copied to '" + newName + "'.");
        } else {
            Sqlite::Statement(database, "UPDATE Routes SET name = ? WHERE name = ?").BindAll(newName, oldName).Run();
            ConsoleOut::WriteLine("Route '" + oldName + "' is now '" + newName + "'.");
        }
    } catch (const Sqlite::Error& error) {
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::NotChanged("Could not " + verb + " the route", error));
    }
}

void DeleteRoute(ParsedCommand& command) {
    if (command.Args.size() < 2) {
        ShellFormat::Warn("Usage: route delete NAME");
        return;
    }
    const std::string name = nameAt(command, 1);
    const std::vector<std::string> waypoints = RouteStore::LoadRoute(name);
    if (waypoints.empty()) {
        if (!RouteStore::LastReadFailed)
            ShellFormat::Warn("Route '" + name + "' not found.");
        return;
    }
    // The --yes flag is passed to Confirmation::Ask as the answer; a refusal deletes nothing.
    if (!Confirmation::Ask("Delete route '" + name + "' (" + std::to_string(waypoints.size()) + " points)?",
                           command.Has("yes"))) {
        ConsoleOut::WriteLine("Nothing was deleted.");
        return;
    }
    try {
        Sqlite::Statement(AppDatabase::Connection(), "DELETE FROM Routes WHERE name = ?").BindAll(name).Run();
        ConsoleOut::WriteLine("Route '" + name + "' deleted.");
    } catch (const Sqlite::Error& error) {
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::NotChanged("Could not delete the route", error));
    }
}

void ListRoutes() {
    if (!RouteStore::EnsureTable()) return;
    try {
        Sqlite::Statement query(AppDatabase::Connection(), "SELECT name, waypoints FROM Routes ORDER BY name");
        std::vector<std::string> rows;
        while (query.Step()) rows.push_back(TextUtil::Row(query.Text(0), Strings::ReplaceAll(query.Text(1), " ", " > ")));
        if (rows.empty()) {
            TextUtil::WriteLineFitted("No routes saved. Create one with: route add NAME POINT POINT [POINT...]");
            return;
        }
        for (const std::string& line : TextUtil::AlignColumns(rows, "LL", 2)) ConsoleOut::WriteLine(line);
    } catch (const Sqlite::Error& error) {
        // Unlike the sub-commands that change routes, this warning is not gated by
        // AppDatabase::FirstSaying().
        ShellFormat::Warn(AppDatabase::Failed("Could not read the routes", error));
    }
}

}  // namespace routeCommand
