/*
 * Stores named datasets, each a description and an ordered list of command steps, in two tables of
 * the program's database. Datasets holds one row per name with created and modified times;
 * DatasetSteps holds one row per step, keyed by dataset name and a position counted from 1. Each
 * reading or writing call first runs EnsureTables. The reads set LastReadFailed, which Save and
 * PrintNotFound check so that an unreadable table is not taken for a missing dataset. ValidateStep
 * checks a step before it is kept, and Expand fills a step's $n and ${n:default} placeholders from
 * the values a run is given.
 */
#include "datasets/DatasetStore.h"

#include "command/CommandRegistry.h"
#include "command/SavedNames.h"
#include "common/AppDatabase.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "common/TypedText.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "platform/Clock.h"

namespace DatasetStore {
namespace {

Sqlite::Database& database() { return AppDatabase::Connection(); }

// Builds one record from a row laid out as selectColumns, then runs a second query that gathers
// that dataset's steps in position order.
DatasetRecord readRow(Sqlite::Statement& row) {
    DatasetRecord record;
    record.Name = row.Text(0);
    record.Description = row.Text(1);
    record.Created = row.Text(2);
    record.Modified = row.Text(3);
    Sqlite::Statement steps(database(), "SELECT command FROM DatasetSteps WHERE dataset = ? ORDER BY position");
    steps.Bind(1, record.Name);
    while (steps.Step()) record.Steps.push_back(steps.Text(0));
    return record;
}

// Column order must match the indexes 0 to 3 that readRow reads.
const char* const selectColumns = "SELECT name, description, created, modified FROM Datasets";

// Only 1 to 9, so "$0" stays literal and "$12" is $1 followed by "2".
bool isPlaceholderDigit(char c) { return c >= '1' && c <= '9'; }

}  // namespace

bool EnsureTables() {
    if (!database().IsOpen()) {
        ShellFormat::Warn("The database is not available.");
        return false;
    }
    try {
        database().Exec(CreateDatasets);
        database().Exec(CreateDatasetSteps);
    } catch (const Sqlite::Error& error) {
        // Warnings are given only when FirstSaying returns true.
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::Failed("Could not open the dataset tables", error));
        return false;
    }
    return true;
}

std::vector<DatasetRecord> All() {
    std::vector<DatasetRecord> records;
    // Set before anything else and cleared only once every row has been read, so a missing
    // database, a failed table creation or an error partway through all leave it true. Records
    // read before an error are still returned.
    LastReadFailed = true;
    if (!EnsureTables()) return records;
    try {
        Sqlite::Statement rows(database(), std::string(selectColumns) + " ORDER BY name");
        while (rows.Step()) records.push_back(readRow(rows));
        LastReadFailed = false;
    } catch (const Sqlite::Error& error) {
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::Failed("Could not read the saved datasets", error));
    }
    return records;
}

std::optional<DatasetRecord> Load(const std::string& name) {
    LastReadFailed = true;
    if (!EnsureTables()) return std::nullopt;
    try {
        Sqlite::Statement row(database(), std::string(selectColumns) + " WHERE name = ?");
        row.Bind(1, Normalize(name));
        std::optional<DatasetRecord> found;
        // An empty result with LastReadFailed false means no dataset has that name.
        if (row.Step()) found = readRow(row);
        LastReadFailed = false;
        return found;
    } catch (const Sqlite::Error& error) {
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::Failed("Could not read the dataset", error));
    }
    return std::nullopt;
}

bool Save(const DatasetRecord& record) {
    if (!EnsureTables()) return false;
    const std::string now = Clock::LocalDateTimeText();
    // The lookup decides between UPDATE and INSERT, so an existing dataset keeps its created time
    // and only its modified time changes.
    const bool existing = Load(record.Name).has_value();
    // Nothing is written when the lookup could not be read, since whether the dataset exists is
    // unknown.
    if (LastReadFailed) return false;
    try {
        Sqlite::Transaction transaction(database());
        if (existing) {
            Sqlite::Statement(database(), "UPDATE Datasets SET description = ?, modified = ? WHERE name = ?")
                .BindAll(record.Description, now, record.Name)
                .Run();
        } else {
            Sqlite::Statement(database(),
                              "INSERT INTO Datasets(name, description, created, modified) VALUES (?, ?, ?, ?)")
                .BindAll(record.Name, record.Description, now, now)
                .Run();
        }
        // The old steps are all removed and the new ones written with positions 1, 2, 3 and so on,
        // so the stored order is the order of record.Steps.
        Sqlite::Statement(database(), "DELETE FROM DatasetSteps WHERE dataset = ?").Bind(1, record.Name).Run();
        Sqlite::Statement insert(database(), "INSERT INTO DatasetSteps(dataset, position, command) VALUES (?, ?, ?)");
        for (std::size_t i = 0; i < record.Steps.size(); ++i) {
            insert.BindAll(record.Name, static_cast<std::int64_t>(i + 1), record.Steps[i]).Run();
            // Resets the prepared insert so the next step can be bound and run again.
            insert.Reset();
        }
        // Reached only when every statement ran; any Sqlite::Error skips the commit and returns
        // false.
        transaction.Commit();
    } catch (const Sqlite::Error& error) {
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::NotSaved("Could not save the dataset", error));
        return false;
    }
    return true;
}

bool Rename(const std::string& oldName, const std::string& newName) {
    if (!EnsureTables()) return false;
    const std::string from = Normalize(oldName);
    const std::string to = Normalize(newName);
    try {
        Sqlite::Transaction transaction(database());
        // The steps and the dataset row are renamed inside one transaction, so both tables change
        // together, and the modified time is set to now.
        Sqlite::Statement(database(), "UPDATE DatasetSteps SET dataset = ? WHERE dataset = ?").BindAll(to, from).Run();
        Sqlite::Statement(database(), "UPDATE Datasets SET name = ?, modified = ? WHERE name = ?")
            .BindAll(to, Clock::LocalDateTimeText(), from)
            .Run();
        transaction.Commit();
    } catch (const Sqlite::Error& error) {
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::NotChanged("Could not rename the dataset", error));
        return false;
    }
    return true;
}

bool Remove(const std::string& name) {
    if (!EnsureTables()) return false;
    const std::string stored = Normalize(name);
    try {
        Sqlite::Transaction transaction(database());
        Sqlite::Statement(database(), "DELETE FROM DatasetSteps WHERE dataset = ?").Bind(1, stored).Run();
        Sqlite::Statement(database(), "DELETE FROM Datasets WHERE name = ?").Bind(1, stored).Run();
        transaction.Commit();
    } catch (const Sqlite::Error& error) {
        if (AppDatabase::FirstSaying())
            ShellFormat::Warn(AppDatabase::NotChanged("Could not delete the dataset", error));
        return false;
    }
    return true;
}

bool ValidName(const std::string& name, std::string& message) {
    if (Strings::IsBlank(name)) {
        message = "A dataset needs a name, for example morning or briefing.";
        return false;
    }
    if (!SavedNames::IsUsable(name)) {
        message = SavedNames::Unusable(name);
        return false;
    }
    return true;
}

std::string Normalize(const std::string& name) { return SavedNames::Normalize(name); }

void PrintNotFound(const std::string& name) {
    // After a failed read, the lookup result means nothing, so no not-found message is given.
    if (LastReadFailed) return;
    std::vector<std::string> names;
    for (const DatasetRecord& record : All()) names.push_back(record.Name);
    // Listing the names can fail as well; in that case nothing is said here either.
    if (LastReadFailed) return;
    if (names.empty())
        ShellFormat::Warn(
            "No dataset named '" + name +
            "' (none are saved yet). Save one with: dataset add NAME \"metar KTRI\" \"taf KTRI\". See 'man dataset'.");
    else
        ShellFormat::Warn("No dataset named '" + name + "'. Saved datasets: " + Strings::Join(names, ", ") + ".");
}

bool ValidateStep(const std::string& step, std::string& message) {
    const std::string line = Strings::Trim(step);
    if (line.empty()) {
        message = "A step cannot be empty.";
        return false;
    }
    // Every run of it would be refused, and a step of megabytes would be kept,
    // listed and echoed whole: it is said by its length before anything else.
    if (TypedText::TooLong(line)) {
        message = "A step has " + TextUtil::OverLongLine(line) + ".";
        return false;
    }
    // A history recall such as "!3" is refused, because the step must hold the command itself.
    if (line[0] == '!') {
        message = "'" + line + "': history recalls (!) cannot be used in a dataset. Give the command itself.";
        return false;
    }
    std::vector<std::string> words;
    // Tabs count as blanks, and the empty pieces between runs of blanks are dropped, so words[0]
    // is the command word.
    for (const std::string& word : Strings::Split(Strings::ReplaceAll(line, "\t", " "), ' '))
        if (!word.empty()) words.push_back(word);
    if (!CommandRegistry::IsKnown(words[0])) {
        message = "'" + line + "': '" + words[0] + "' is not a command.";
        const std::string suggestion = CommandRegistry::Suggest(words[0]);
        if (!suggestion.empty()) message += " Did you mean '" + suggestion + "'?";
        return false;
    }
    const std::string word = CommandRegistry::Canonical(words[0]);
    // Compared after Canonical, so any other name that Canonical maps to one of these words is
    // refused as well.
    if (word == "exit" || word == "clear" || word == "dataset") {
        message = "'" + line + "': " + word + " cannot be used in a dataset.";
        return false;
    }
    if ((word == "route" || word == "aircraft") && words.size() >= 2) {
        const std::string action = Strings::ToLower(words[1]);
        // Only the delete forms of route and aircraft are refused; their other actions pass.
        if (action == "delete" || action == "remove" || action == "rm") {
            message = "'" + line + "': a dataset runs without anyone watching, so it cannot delete a " + word +
                      ". Delete it yourself.";
            return false;
        }
    }
    return true;
}

// highest and missing come from the caller and carry over between calls: highest rises to the
// largest placeholder number seen, and missing is set only while it is still 0, so it keeps the
// first number that had no value.
std::string Expand(const std::string& step, const std::vector<std::string>& values, std::int64_t& highest,
                   std::int64_t& missing) {
    const auto count = static_cast<std::int64_t>(values.size());
    std::string result;
    std::size_t i = 0;
    while (i < step.size()) {
        const char c = step[i];
        const bool hasNext = i + 1 < step.size();
        if (c == '$' && hasNext && isPlaceholderDigit(step[i + 1])) {
            const std::int64_t n = step[i + 1] - '0';
            highest = std::max(highest, n);
            // A $n whose value is an empty text inserts nothing; only a number beyond the values
            // counts as missing.
            if (n <= count) result += values[n - 1];
            else if (missing == 0) missing = n;
            i += 2;
            continue;
        }
        // ${n:default} needs a digit from 1 to 9 and a colon right after the brace. Without a
        // closing '}', the text is copied character by character as written.
        if (c == '$' && i + 3 < step.size() && step[i + 1] == '{' && isPlaceholderDigit(step[i + 2]) &&
            step[i + 3] == ':') {
            const std::size_t close = step.find('}', i + 4);
            if (close != std::string::npos) {
                const std::int64_t n = step[i + 2] - '0';
                highest = std::max(highest, n);
                // A default is used when the value is absent or empty, and it never counts as
                // missing. For "metar $1 ${2:KTRI}" with values {"KJFK"}, the result is "metar
                // KJFK KTRI", highest is 2 and missing stays 0.
                const bool present = n <= count && !values[n - 1].empty();
                // The default is everything up to the first '}', so a default cannot itself
                // contain a '}'.
                result += present ? values[n - 1] : step.substr(i + 4, close - i - 4);
                i = close + 1;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

}  // namespace DatasetStore
