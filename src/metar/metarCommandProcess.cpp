// metarCommand: the METAR answer read as XML and shown as XML, raw lines or
// decoded blocks; the stations' forecasts fetched for the decoded view.

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "common/Errors.h"
#include "common/Sqlite.h"
#include "common/Strings.h"
#include "common/Xml.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/FaultReport.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "metar/metarCommand.h"
#include "metar/metarCommandParts.h"
#include "net/Services.h"
#include "net/TransferBody.h"
#include "net/WebData.h"
#include "net/WebPage.h"
#include "prefs/TimeTools.h"
#include "taf/tafCommand.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/ReportStations.h"
#include "wxdecode/WeatherDecode.h"

namespace metarCommand {
namespace {

// An answer the parser refused. Its words (an entity loop, bytes that are not
// UTF-8, too many attributes) mean nothing to a pilot, so it gets the line of
// any answer that cannot be read.
class UnreadableXml : public std::runtime_error {
public:
    UnreadableXml() : std::runtime_error(WebData::UnreadableText) {}
};

// An answer refused for the memory its reading would take: it is not
// unreadable, and the pilot is told it was too large.
class TooLargeXml : public std::runtime_error {
public:
    TooLargeXml() : std::runtime_error(WebData::TooLargeText) {}
};

// The reports of one answer whose text uses the answer's own entities, each
// read from a copy with them written out, as the forecasts are: every view
// reads such a report's text whole, never the part before an entity. What the
// copies of one answer add up to is bounded by the answer's size cap, so a few
// references to a long entity cannot multiply it past any answer.
class WrittenOutReports {
public:
    // Hands keep the report as a document of its own; false, with TooLarge or
    // Unreadable set, when it cannot be.
    bool Keep(const _xmlNode* report, const std::function<void(const _xmlNode*)>& keep) {
        const std::string markup = Xml::Markup(report, room);
        if (markup.empty()) {
            TooLarge = true;
            return false;
        }
        const Xml::Document whole = Xml::Document::Parse(markup, Cancel::Check);
        if (!whole.IsOpen()) {
            TooLarge = whole.Error() == Xml::TooLargeError;
            Unreadable = !TooLarge;
            return false;
        }
        keep(whole.Root());
        return true;
    }
    bool TooLarge = false;
    bool Unreadable = false;

private:
    // What the copies may still take together.
    std::size_t room = TransferBody::DataAnswerLimit;
};

// Hands the METAR elements of the answer to keep one at a time, in the order
// of the answer: only one report is held as a tree at once, so an answer of
// any length within the size cap is read in memory that grows with what is
// kept of it. A Ctrl+C ends a long read. Nothing is shown before the whole
// answer has been read, since a fault near its end makes it unreadable.
void readReports(const std::string& text, const std::function<void(const _xmlNode*)>& keep) {
    // Only the service's own document holds its reports: a web page in its
    // place, or any other XML document, is no answer without a report.
    if (!WebPage::OpensWith(text, WebData::ServiceDocument)) throw UnreadableXml();
    std::size_t count = 0;
    std::string error;
    WrittenOutReports writtenOut;
    const bool read = Xml::StreamText(
        text, "METAR",
        [&](const _xmlNode* report) {
            if (++count > MaxReports) return false;
            if (Xml::HoldsReferences(report)) return writtenOut.Keep(report, keep);
            keep(report);
            return true;
        },
        error, Cancel::Check);
    if (count > MaxReports || error == Xml::TooLargeError || writtenOut.TooLarge) throw TooLargeXml();
    if (!read || writtenOut.Unreadable) throw UnreadableXml();
}

// Reads the answer of the line's address for a view; false after saying why
// it could not be read.
bool readAnswer(const CommandState& run, const std::function<void(const _xmlNode*)>& keep) {
    try {
        readReports(run.METAR_XML, keep);
        return true;
    } catch (const UnreadableXml&) {
        WebData::PrintUnreadable(run.theURL);
    } catch (const TooLargeXml&) {
        WebData::PrintTooLarge(run.theURL);
    }
    return false;
}

// The station of a report: the last station_id child with content, upper case.
std::string stationOf(const _xmlNode* report) {
    std::string station;
    for (const _xmlNode* child : Xml::Children(report, "station_id"))
        if (Xml::HasChildren(child)) station = Xml::Text(child);
    return Strings::ToUpper(station);
}

// The exception's class and message, and where it was raised when it says so.
std::string failureText(std::exception_ptr error, const std::string& message) {
    std::string text = FaultReport::ClassName(error) + "): " + message;
    std::vector<std::string> stack = FaultReport::StackLines(error);
    if (!stack.empty()) text += " " + Strings::Join(stack, " < ");
    return text;
}

std::string locationName(const std::string& station) {
    if (!AppDatabase::Connection().IsOpen()) return "";
    try {
        return StationTable::LocationName(station);
    } catch (const Sqlite::Error& error) {
        // A station list that cannot be read names no station, and says why.
        StationTable::SayReadFailure(error);
        return "";
    }
}

// One report of the raw view: its station and its raw text, none when it has no raw_text with content.
struct RawReport {
    std::string station;
    std::optional<std::string> raw;
    double observed = 0;
};

RawReport rawReportOf(const _xmlNode* report) {
    RawReport kept{stationOf(report), std::nullopt, ObservationTime(report)};
    for (const _xmlNode* child : Xml::Children(report, "raw_text")) {
        if (!Xml::HasChildren(child)) continue;
        kept.raw = Xml::Text(child);
        break;
    }
    return kept;
}

// A report the answer holds without its text is still a report, which the
// decoded view shows: it is never left out without a word.
void printReportWithoutText(const RawReport& report) {
    std::string line = report.station.empty() ? "A report came without its text"
                                              : "A report of " + report.station + " came without its text";
    if (report.observed != 0) line += " (observed " + DataNotes::AgoText(report.observed, TimeTools::NowUnix()) + ")";
    line += report.station.empty() ? "." : "; metar -d " + report.station + " shows what it holds.";
    ShellFormat::PrintYellow(line + ConsoleOut::LineEnd);
}

void showRawView(CommandState& run, const std::vector<RawReport>& reports) {
    std::vector<std::vector<std::string>> stations;
    stations.reserve(reports.size());
    for (const RawReport& report : reports) stations.push_back({report.station});
    ReportStations::ShowInOrderAsked(
        run.askedFor, stations,
        [&](std::size_t report) {
            if (reports[report].raw) PrintMETAR(*reports[report].raw, reports[report].observed);
            else printReportWithoutText(reports[report]);
        },
        PrintNoReport);
}

// Newest first; reports of the same time keep the order of the answer.
void sortNewestFirst(std::vector<ObservationRecord>& records) {
    std::stable_sort(records.begin(), records.end(), [](const ObservationRecord& a, const ObservationRecord& b) {
        return ObservedTime(a) > ObservedTime(b);
    });
}

void showStation(CommandState& run, const std::string& station, const std::vector<ObservationRecord>& records) {
    try {
        PrintDecodedStation(run, station, records);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ShellFormat::PrintYellow("Could not show the decoded report for " + station + " (" +
                                 failureText(std::current_exception(), error.what()) + ConsoleOut::LineEnd);
    }
}

// The records of each station of the answer, moved out of the list: a long
// answer is never held twice.
std::map<std::string, std::vector<ObservationRecord>> byStation(std::deque<ObservationRecord>& observations,
                                                                const std::vector<std::string>& stations) {
    std::map<std::string, std::size_t> counts;
    for (const std::string& station : stations) ++counts[station];
    std::map<std::string, std::vector<ObservationRecord>> groups;
    for (const auto& [station, count] : counts) groups[station].reserve(count);
    // Taken from the front, so that the list gives back its memory as the groups fill.
    for (std::size_t i = 0; !observations.empty(); ++i) {
        groups[stations[i]].push_back(std::move(observations.front()));
        observations.pop_front();
    }
    return groups;
}

void showDecodedStations(CommandState& run, std::deque<ObservationRecord>& observations,
                         const std::vector<std::string>& stations) {
    if (run.skipForecast) {
        run.forecasts.clear();
        run.forecastsFailure.clear();
    } else {
        LoadForecasts(run, Strings::Join(run.askedFor, ","), stations);
    }

    for (const std::string& station : stations) {
        bool known = false;
        for (const std::string& asked : run.askedFor) known = known || Strings::EqualsNoCase(asked, station);
        if (!known) run.askedFor.push_back(station);
    }

    std::map<std::string, std::vector<ObservationRecord>> groups = byStation(observations, stations);
    for (const std::string& asked : run.askedFor) {
        const std::string station = Strings::ToUpper(asked);
        auto group = groups.find(station);
        if (group == groups.end()) {
            PrintNoReport(station);
            continue;
        }
        sortNewestFirst(group->second);
        showStation(run, station, group->second);
    }
}

// The reports are read into records first, so that the answer's text is gone
// before the forecasts are fetched and read.
void showDecodedView(CommandState& run) {
    try {
        // A deque grows without a second copy of what it holds.
        std::deque<ObservationRecord> observations;
        std::vector<std::string> stations;
        const auto keep = [&](const _xmlNode* report) {
            observations.push_back(ReadObservation(report));
            stations.push_back(stationOf(report));
        };
        if (!readAnswer(run, keep)) return;
        std::string().swap(run.METAR_XML);
        showDecodedStations(run, observations, stations);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ShellFormat::PrintYellow("Could not show the decoded report (" +
                                 failureText(std::current_exception(), error.what()) + ConsoleOut::LineEnd);
    }
}

}  // namespace

void Process_METAR_XML(CommandState& run) {
    if (run.showDecoded && !run.showXML) {
        showDecodedView(run);
        return;
    }
    std::vector<RawReport> reports;
    try {
        // The XML view keeps nothing: the answer is read to know that it can be.
        const auto keep = [&](const _xmlNode* report) {
            if (!run.showXML) reports.push_back(rawReportOf(report));
        };
        if (!readAnswer(run, keep)) return;
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& error) {
        ConsoleOut::WriteLine("Could not read the weather data (" + FaultReport::ClassName(std::current_exception()) +
                              "): " + error.what());
        return;
    }

    if (run.showXML) {
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine(run.METAR_XML);
        return;
    }
    // The text of a long answer is not kept beside its reports while they are shown.
    std::string().swap(run.METAR_XML);
    showRawView(run, reports);
}

void PrintNoReport(const std::string& stations) {
    TextUtil::PrintWrapped("No recent METAR has been reported by " + Strings::ToUpper(stations) +
                           ". The weather service answered normally; the station has not reported lately.");
}

void LoadForecasts(CommandState& run, const std::string& ids, const std::vector<std::string>& reported) {
    run.forecasts.clear();
    run.forecastsFailure.clear();

    const std::string address =
        std::string(Services::AviationWeather) + "/api/data/taf?ids=" + ReportStations::EncodedIds(ids) + "&format=xml";
    const WebData::Answer fetched = WebData::Fetch(address);
    // A failed request is said where each comparison would stand, in the
    // words taf uses for it: a report shown without one is not taken for a
    // station without a forecast. A blank answer is the service saying none
    // of the stations has one.
    if (!fetched.Error.empty()) {
        run.forecastsFailure = fetched.Error;
        return;
    }
    if (Strings::IsBlank(fetched.Body)) return;
    // A web page in the service's place is no answer without forecasts.
    if (WebPage::Is(fetched.Body, fetched.ContentType)) {
        run.forecastsFailure = WebData::Refused(fetched.Address);
        return;
    }

    const std::set<std::string> shown(reported.begin(), reported.end());
    // One written copy of each forecast kept, shared by every station it is
    // the newest of: a forecast naming many stations is held once, and a copy
    // no station keeps any longer is let go.
    std::map<std::string, std::shared_ptr<std::string>> kept;
    std::map<std::string, tafCommand::Issue> issues;
    // The entities a forecast uses are written out in its copy: all the copies
    // together may take what the answer itself may, and no more.
    std::size_t room = WebData::AnswerLimit(address);
    const auto keep = [&](const _xmlNode* taf) {
        // Of several forecasts of a station the report is judged by the newest,
        // the one the taf summary shows, wherever the answer puts it.
        const tafCommand::Issue issue = tafCommand::IssueOf(taf);
        std::shared_ptr<std::string> markup;
        // A forecast that names several stations stands for each of them.
        for (const _xmlNode* child : Xml::Children(taf, "station_id")) {
            const std::string station = Strings::ToUpper(Xml::Text(child));
            if (shown.count(station) == 0) continue;
            const auto held = issues.find(station);
            if (held != issues.end() && !tafCommand::IsNewerForecast(issue, held->second)) continue;
            issues[station] = issue;
            if (!markup) markup = std::make_shared<std::string>(Xml::Markup(taf, room));
            kept[station] = markup;
        }
    };
    switch (tafCommand::ReadForecasts(fetched.Body, keep)) {
        case tafCommand::AnswerRead::Unreadable:
            run.forecastsFailure = WebData::Refused(fetched.Address);
            return;
        case tafCommand::AnswerRead::TooLarge:
            run.forecastsFailure = WebData::Refused(fetched.Address, WebData::TooLargeText);
            return;
        case tafCommand::AnswerRead::Read:
            break;
    }
    // Read again only once the answer's reader has let go of its element: a
    // long forecast read inside its visit would count twice against what the
    // parser may hold, and be refused as too large. Each copy is read once,
    // and its text let go as soon as it is.
    std::map<const std::string*, KeptForecast> read;
    for (const auto& [station, markup] : kept) {
        auto [forecast, first] = read.try_emplace(markup.get());
        if (first) {
            forecast->second.document = tafCommand::ReadKeptForecast(*markup, fetched.Address, forecast->second.failure);
            std::string().swap(*markup);
        }
        run.forecasts.emplace(station, forecast->second);
    }
}

const _xmlNode* ForecastNodeFor(const CommandState& run, const std::string& station) {
    const auto found = run.forecasts.find(Strings::ToUpper(station));
    return found == run.forecasts.end() ? nullptr : found->second.document.Root();
}

std::string ForecastFailureFor(const CommandState& run, const std::string& station) {
    const auto found = run.forecasts.find(Strings::ToUpper(station));
    return found == run.forecasts.end() ? run.forecastsFailure : found->second.failure;
}

void PrintMETAR(const std::string& raw, double observed) {
    PrintColoredReport(WithoutReportType(raw));
    DataNotes::PrintMetarNotes(raw, true, false, observed);
}

void PrintDecodedStation(CommandState& run, const std::string& station,
                         const std::vector<ObservationRecord>& records) {
#ifdef QUILLWING_TEST_HOOKS
    if (!run.failingStationForTests.empty() && station == run.failingStationForTests)
        throw RuntimeException("TestFaultException", "raised on request");
#endif
    std::string heading = ShellFormat::Formatted(station, true, false, ShellColor::Green, ShellColor::Black);
    const std::string name = locationName(station);
    if (!name.empty()) heading += " (" + name + ")";
    ConsoleOut::WriteLine(heading);
    run.currentStationID = station;
    if (records.size() >= 2) {
        PrintObservationTable(run, records);
        ConsoleOut::WriteLine();
        ConsoleOut::WriteLine("  Latest observation:");
    }
    PrintObservation(run, records.front(), ForecastNodeFor(run, station));
    ConsoleOut::WriteLine();
}

}  // namespace metarCommand
