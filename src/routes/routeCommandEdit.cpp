/*
 * Dispatches each `route` sub-command word and carries out `route add` with its edit modes,
 * together with the name, point and usage checks that the other route sources share. AddRoute
 * reads the edit mode and the route name, then loads the stored waypoints through RouteStore.
 * Whether those waypoints exist decides which modes are allowed. The new list is then built in an
 * AddRun through buildResult and its four mode helpers. Only a list that passes every check
 * reaches writeRoute, which updates the row of a stored route and inserts a new one otherwise.
 * Each refusal prints one yellow message and leaves the saved routes unchanged.
 */
#include <algorithm>
#include <optional>

#include "command/CommandParser.h"
#include "command/ParsedCommand.h"
#include "common/AppDatabase.h"
#include "common/Regex.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/Pager.h"
#include "console/ShellFormat.h"
#include "geo/GeoTools.h"
#include "geo/RouteStore.h"
#include "platform/Clock.h"
#include "routes/routeCommand.h"
#include "routes/routeCommandParts.h"

namespace routeCommand {
namespace {

// What one `route add` works with: the mode, the route as stored, the points
// typed, the list to store and the line that says what changed.
struct AddRun {
    // Empty when no edit option was given; buildResult then treats it like "replace".
    std::string Mode;
    // Trimmed and lower-cased by AddRoute before the lookup, so it matches the form CheckNewName
    // tests.
    std::string Name;
    // Empty means the route is not saved, which writeRoute takes as the sign to INSERT rather than
    // UPDATE.
    std::vector<std::string> Stored;
    std::vector<std::string> NewPoints;
    std::vector<std::string> Result;
    // Stays empty for a plain add or a replace, so writeRoute prints no extra line for those.
    std::string Note;
};

std::string shown(const std::vector<std::string>& waypoints) { return Strings::Join(waypoints, " > "); }

// The one edit option given, "" for none; false when more than one is given.
bool readMode(const ParsedCommand& command, std::string& mode) {
    mode.clear();
    for (const char* option : {"replace", "append", "insert", "remove"}) {
        if (!command.Has(option)) continue;
        // A second option found after a first one, e.g. --append with --remove, makes the line
        // ambiguous.
        if (!mode.empty()) return false;
        mode = option;
    }
    return true;
}

// The typed points as they are stored: a latitude,longitude pair loses the
// blanks a quoted argument may hold, since blanks separate stored waypoints.
std::vector<std::string> newPointsOf(const ParsedCommand& command) {
    // Args[0] is the sub-command word and Args[1] the route name, so the points start at index 2;
    // AddRoute has already checked that enough arguments are present.
    std::vector<std::string> points =
        GeoTools::ExpandPoints(std::vector<std::string>(command.Args.begin() + 2, command.Args.end()));
    for (std::string& point : points)
        if (GeoTools::IsCoordinatePair(point)) std::erase_if(point, [](char c) { return c == ' ' || c == '\t'; });
    return points;
}

bool replaceList(AddRun& run) {
    // Serves both a new route and --replace: the stored list is ignored, so the typed points alone
    // become the route.
    if (run.NewPoints.size() < 2) {
        ShellFormat::Warn("A route needs at least two points.");
        return false;
    }
    if (!PointsExist(run.NewPoints)) return false;
    run.Result = run.NewPoints;
    return true;
}

bool appendPoints(AddRun& run) {
    // Only the typed points are checked, among themselves and for being located; the stored ones
    // are kept as they are.
    if (!PointsExist(run.NewPoints)) return false;
    run.Result = run.Stored;
    run.Result.insert(run.Result.end(), run.NewPoints.begin(), run.NewPoints.end());
    run.Note = "  added at the end: " + shown(run.NewPoints);
    return true;
}

bool insertPoints(const ParsedCommand& command, AddRun& run) {
    if (!CommandParser::CheckNumber(command, "insert")) return false;
    const std::int64_t position = command.IntegerValue("insert", 0);
    const auto count = static_cast<std::int64_t>(run.Stored.size());
    // Positions run from 1 to one past the end. With stored A B C, 1 puts the new points before A
    // and 4 puts them after C; 2 with X gives A X B C.
    if (position < 1 || position > count + 1) {
        ShellFormat::Warn("--insert needs a position from 1 to " + std::to_string(count + 1) + " for this route (" +
                          shown(run.Stored) + "). The new points take that waypoint number.");
        return false;
    }
    if (!PointsExist(run.NewPoints)) return false;
    run.Result = run.Stored;
    // Subtracting 1 turns the waypoint number into a vector offset, so the first new point takes
    // that number.
    run.Result.insert(run.Result.begin() + (position - 1), run.NewPoints.begin(), run.NewPoints.end());
    run.Note = "  inserted at waypoint " + std::to_string(position) + ": " + shown(run.NewPoints);
    return true;
}

// Marks the stored waypoints an item names: by its number, or every one equal to it.
bool markItem(const std::string& item, const AddRun& run, std::vector<bool>& marked) {
    const std::size_t count = run.Stored.size();
    // Only plain digits count as a number, so "2" picks the second waypoint; anything else, "-2"
    // included, is matched as a point name.
    if (IsWholeNumber(item)) {
        // A number too large for 64 bits reads as the largest one, outside every route.
        const std::int64_t number = ParsedCommand::ToInteger(item);
        // "0" reads as 0 and fails the first test; numbers past the end fail the second.
        if (number < 1 || number > static_cast<std::int64_t>(count)) {
            ShellFormat::Warn("Waypoint number " + item + " is not in route '" + run.Name + "' (it has " +
                              std::to_string(count) + " points). Nothing was changed.");
            return false;
        }
        marked[static_cast<std::size_t>(number - 1)] = true;
        return true;
    }
    bool found = false;
    for (std::size_t i = 0; i < count; ++i)
        if (Strings::ToUpper(run.Stored[i]) == Strings::ToUpper(item)) marked[i] = found = true;
    if (!found)
        ShellFormat::Warn("'" + item + "' is not in route '" + run.Name + "' (" + shown(run.Stored) +
                          "). Nothing was changed.");
    return found;
}

bool removeItems(AddRun& run) {
    std::vector<bool> marked(run.Stored.size(), false);
    // A single item that names nothing stops the whole removal, so no partial edit is stored; an
    // index marked twice just stays marked.
    for (const std::string& item : run.NewPoints)
        if (!markItem(item, run, marked)) return false;
    std::vector<std::string> removed;
    run.Result.clear();
    // Splits the stored list in order. Marked waypoints go to removed for the note, and the rest
    // form the new route: A B C D with items 2 and C leaves A D and notes "B, C".
    for (std::size_t i = 0; i < run.Stored.size(); ++i) (marked[i] ? removed : run.Result).push_back(run.Stored[i]);
    // The check applies to what is left, so removing two of three points is refused even when
    // every item was found.
    if (run.Result.size() < 2) {
        ShellFormat::Warn("A route needs at least two points. Use 'route delete " + run.Name +
                          "' to remove the whole route. Nothing was changed.");
        return false;
    }
    run.Note = "  removed: " + Strings::Join(removed, ", ");
    return true;
}

bool buildResult(const ParsedCommand& command, AddRun& run) {
    // An empty mode falls through to replaceList together with "replace", since both mean the
    // typed points are the whole route.
    if (run.Mode == "append") return appendPoints(run);
    if (run.Mode == "insert") return insertPoints(command, run);
    if (run.Mode == "remove") return removeItems(run);
    return replaceList(run);
}

void writeRoute(const AddRun& run) {
    auto& database = AppDatabase::Connection();
    try {
        // Waypoints are stored separated by spaces, which is why newPointsOf strips blanks from
        // coordinate pairs.
        const std::string stored = Strings::Join(run.Result, " ");
        // A stored list means the row exists, so only its waypoints are updated and its created
        // time is kept.
        if (!run.Stored.empty()) {
            Sqlite::Statement(database, "UPDATE Routes SET waypoints = ? WHERE name = ?").BindAll(stored, run.Name).Run();
            ConsoleOut::WriteLine("Route '" + run.Name + "' updated: " + shown(run.Result));
            ConsoleOut::WriteLine("  was: " + shown(run.Stored));
            if (!run.Note.empty()) ConsoleOut::WriteLine(run.Note);
            return;
        }
        Sqlite::Statement(database, "INSERT INTO Routes(name, waypoints, created) VALUES (?, ?, ?)")
            .BindAll(run.Name, stored, Clock::LocalDateTimeText())
            .Run();
        // Only --replace can reach this line for a missing route; a plain add of a new name needs
        // no explanation.
        if (run.Mode == "replace") ConsoleOut::WriteLine("Route '" + run.Name + "' did not exist, so it was created.");
        ConsoleOut::WriteLine("Route '" + run.Name + "' saved: " + shown(run.Result));
    } catch (const Sqlite::Error& error) {
        // The warning is printed only when AppDatabase::FirstSaying() is true; otherwise the
        // failure passes without a message here.
        if (AppDatabase::FirstSaying()) ShellFormat::Warn(AppDatabase::NotSaved("Could not save the route", error));
    }
}

}  // namespace

void InterpretRouteCommand(ParsedCommand& command) {
    if (command.Args.empty()) {
        ShellFormat::Warn("Usage: route add|edit|list|show|copy|rename|delete. See 'man route'.");
        return;
    }
    // Lower-cased so that "ADD" and "add" pick the same sub-command; the aliases below map onto
    // six handlers.
    const std::string word = Strings::ToLower(command.Args[0]);
    auto is = [&word](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&word](const char* w) { return word == w; });
    };
    // Every word but list and show changes the saved routes: what that says
    // of itself reaches the screen after a quit at a pause too.
    std::optional<ConsoleOut::ResultLines> said;
    // An unknown word also gets said, since only list and show are left out.
    if (!is({"list", "ls", "show", "display"})) said.emplace();
    if (is({"add", "save", "create", "edit", "modify"})) AddRoute(command);
    else if (is({"list", "ls"})) ListRoutes();
    else if (is({"show", "display"})) ShowRoute(command);
    else if (is({"rename", "mv"})) CopyRoute(command, false);
    else if (is({"copy", "cp"})) CopyRoute(command, true);
    else if (is({"delete", "remove", "rm"})) DeleteRoute(command);
    else
        ShellFormat::Warn("Unknown route command '" + command.Args[0] +
                          "'. Use add, edit, list, show, copy, rename or delete.");
}

void AddRoute(ParsedCommand& command) {
    AddRun run;
    if (!readMode(command, run.Mode)) {
        ShellFormat::Warn("Use only one of --replace, --append, --insert and --remove.");
        return;
    }
    // --append, --insert and --remove need the word, the name and one point, so three arguments; a
    // new route and --replace need two points, so four.
    const std::size_t needed = run.Mode == "append" || run.Mode == "insert" || run.Mode == "remove" ? 3 : 4;
    if (command.Args.size() < needed) {
        ShellFormat::Warn(UsageFor(run.Mode));
        return;
    }
    run.Name = Strings::ToLower(Strings::Trim(command.Args[1]));
    run.Stored = RouteStore::LoadRoute(run.Name);
    // After a failed read an empty list cannot be told from a missing route, so nothing is done.
    if (RouteStore::LastReadFailed) return;
    const bool exists = !run.Stored.empty();
    // Only a name that is about to be created must keep the name rule.
    if (!exists && !CheckNewName(run.Name)) return;
    // A plain add onto an existing name is refused, so a saved route is not overwritten without
    // --replace.
    if (exists && run.Mode.empty()) {
        ShellFormat::Warn("Route '" + run.Name + "' already exists (" + shown(run.Stored) + ").");
        ShellFormat::Warn("To change it add one of --replace, --append, --insert N or --remove. See 'man route'.");
        return;
    }
    // --replace is left out of this test: on a missing route it creates the route, as writeRoute
    // then reports.
    if (!exists && (run.Mode == "append" || run.Mode == "insert" || run.Mode == "remove")) {
        ShellFormat::Warn("Route '" + run.Name + "' not found. Create it first with: route add " + run.Name +
                          " POINT POINT [POINT...]");
        return;
    }
    run.NewPoints = newPointsOf(command);
    if (!buildResult(command, run)) return;
    // The table is ensured only after the new list has passed every check.
    if (!RouteStore::EnsureTable()) return;
    writeRoute(run);
}

bool CheckNewName(const std::string& name) {
    // Lower-case letters suffice because AddRoute and CopyRoute lower-case the name first.
    // "My-Route" becomes "my-route" and passes; "my route" fails on the space.
    static const Regex rule("^[a-z0-9_-]{1,20}$");
    if (rule.IsMatch(name)) return true;
    ShellFormat::Warn("'" + name +
                      "' is not a usable route name. Use 1 to 20 letters, digits, hyphens or underscores, with no "
                      "spaces.");
    return false;
}

bool PointsExist(const std::vector<std::string>& points) {
    // Neighbours are compared trimmed and case-blind, so "ksfo" after "KSFO" is refused. The
    // message numbers points from 1: i = 1 gives "Points 1 and 2".
    for (std::size_t i = 1; i < points.size(); ++i)
        if (Strings::ToLower(Strings::Trim(points[i])) == Strings::ToLower(Strings::Trim(points[i - 1]))) {
            ShellFormat::Warn("Points " + std::to_string(i) + " and " + std::to_string(i + 1) + " are both " +
                              Strings::ToUpper(Strings::Trim(points[i])) +
                              ": a leg needs two different points. Nothing was saved.");
            return false;
        }
    // Each point is then located; the first one that cannot be resolved stops the check, and the
    // coordinates found are discarded.
    for (const std::string& point : points) {
        double latitude = 0, longitude = 0;
        std::string label;
        if (!GeoTools::ResolvePoint(point, latitude, longitude, label)) {
            ShellFormat::Warn("Could not locate '" + point + "'. Nothing was saved.");
            return false;
        }
    }
    return true;
}

std::string UsageFor(const std::string& mode) {
    if (mode == "replace") return "Usage: route add --replace NAME POINT POINT [POINT...]. See 'man route'.";
    if (mode == "append") return "Usage: route add --append NAME POINT [POINT...]. See 'man route'.";
    if (mode == "insert") return "Usage: route add --insert N NAME POINT [POINT...]. See 'man route'.";
    if (mode == "remove")
        return "Usage: route add --remove NAME ITEM [ITEM...] (an item is a point's identifier or its number in the "
               "route). See 'man route'.";
    // An empty mode, and any other text, gets the usage line of a plain add.
    return "Usage: route add NAME POINT POINT [POINT...]. See 'man route'.";
}

bool IsWholeNumber(const std::string& text) {
    // Leading zeros are accepted, so "02" reads as waypoint 2.
    static const Regex digits(R"(^\d+$)");
    return digits.IsMatch(text);
}

}  // namespace routeCommand
