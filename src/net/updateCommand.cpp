/*
 * Runs the update command. It fetches version.json from the product site and reads its members as
 * trimmed text, with fallback pages for absent links. It turns the version text into numeric parts
 * and compares them with the running build's four version numbers. A failed fetch or an unreadable
 * document ends with a warning and no verdict. The comparison picks one of three messages; stage,
 * release text, notes and links only add to them.
 */
#include "net/updateCommand.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "command/ParsedCommand.h"
#include "common/Version.h"
#include "common/Strings.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/JsonUtil.h"
#include "net/Services.h"
#include "net/WebData.h"
#include "net/updateCommandParts.h"

namespace updateCommand {
namespace {

// The running build's parts, compared part by part and in this order with the published ones.
const std::vector<std::int64_t> runningVersion = {QUILLWING_VERSION_MAJOR, QUILLWING_VERSION_MINOR,
                                                  QUILLWING_VERSION_BUILD, QUILLWING_VERSION_REVISION};

// A member of the version document as trimmed text: the fallback when absent,
// nothing when present but not a text or a number.
std::optional<std::string> memberText(const nlohmann::json& document, const std::string& key,
                                      const std::string& fallback) {
    const nlohmann::json* member = JsonUtil::Member(document, key);
    if (member == nullptr) return fallback;
    if (!member->is_string() && !member->is_number()) return std::nullopt;
    // Numbers pass through TextForm as well, so a numeric member is accepted like a textual one.
    return Strings::Trim(JsonUtil::TextForm(*member));
}

// The published version's parts; a part with letters after its digits counts by
// its digits. Nothing when a part opens with no digit ("", "v2", "latest"): a
// version document of another kind, which compares as 0 and would make any
// copy the latest or a newer one.
std::optional<std::vector<std::int64_t>> versionParts(const std::string& text) {
    std::vector<std::int64_t> parts;
    // "1.4.2" gives 1, 4, 2, and "2.0rc1" gives 2, 0, because strtoll stops at the first character
    // that is not a digit.
    for (const std::string& part : Strings::Split(text, '.')) {
        if (part.empty() || part[0] < '0' || part[0] > '9') return std::nullopt;
        parts.push_back(std::strtoll(part.c_str(), nullptr, 10));
    }
    return parts;
}

void warn(const std::string& text) { ShellFormat::Warn("Could not check for a newer version: " + text); }

}  // namespace

// Walks the longer list and pads the shorter one with zeros. {1,2} against {1,2,0,0} gives 0, and
// {1,2} against {1,10} gives -1, since 2 < 10 as numbers.
std::int64_t CompareVersions(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
    std::size_t count = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::int64_t x = i < a.size() ? a[i] : 0;
        std::int64_t y = i < b.size() ? b[i] : 0;
        if (x < y) return -1;
        if (x > y) return 1;
    }
    return 0;
}

void InterpretUpdateCommand(const ParsedCommand&) {
    ConsoleOut::WriteLine("This is Quillwing " + Version::CurrentAppVersion() + ".");
    const std::string site = Services::Site;
    const std::string address = site + "/version.json";
    const WebData::Answer answer = WebData::Fetch(address);
    if (!answer.Error.empty()) {
        // A status of 400 or more is reported by host and code instead of the error text; any
        // other failure prints its own message.
        if (answer.Status >= 400) {
            warn(Services::SiteHost() + " answered with HTTP " + std::to_string(answer.Status) + ".");
        } else {
            warn(answer.Error);
        }
        return;
    }

    nlohmann::json document = JsonUtil::Parse(answer.Body);
    std::map<std::string, std::optional<std::string>> members;
    // Only an object with a version member is read. Anything else leaves members empty, and the
    // answer counts as not understood.
    if (document.is_object() && JsonUtil::Member(document, "version") != nullptr) {
        members["version"] = memberText(document, "version", "");
        members["stage"] = memberText(document, "stage", "");
        members["released"] = memberText(document, "released", "");
        // Absent links fall back to pages on the site; absent text members become "", which the
        // messages below leave out.
        members["download"] = memberText(document, "download", site + "/#download");
        members["history"] = memberText(document, "history", site + "/versions.html");
        members["notes"] = memberText(document, "notes", "");
    }
    // Every member must be readable. A single array or object member (nullopt) rejects the whole
    // document, just as a missing version does.
    bool understood = !members.empty();
    for (const auto& [key, value] : members) understood = understood && value.has_value();
    const std::optional<std::vector<std::int64_t>> published =
        understood ? versionParts(*members["version"]) : std::nullopt;
    if (!published) {
        warn("the answer from " + address + " was not understood.");
        return;
    }

    const std::string& version = *members["version"];
    std::string shown = version;
    // With version "2.3", stage "beta" and release text R, shown reads "2.3 beta (R)".
    if (!members["stage"]->empty()) shown += " " + *members["stage"];
    if (!members["released"]->empty()) shown += " (" + *members["released"] + ")";

    // The running version goes first, so a negative result means the published one is newer.
    std::int64_t comparison = CompareVersions(runningVersion, *published);
    if (comparison < 0) {
        ShellFormat::PrintGreen("A newer version is available: " + shown + ConsoleOut::LineEnd);
        if (!members["notes"]->empty()) TextUtil::PrintWrapped("  " + *members["notes"]);
        ConsoleOut::WriteLine("  Download: " + *members["download"]);
        ConsoleOut::WriteLine("  What changed: " + *members["history"]);
    } else if (comparison == 0) {
        ConsoleOut::WriteLine("You have the latest version: " + shown + ".");
    } else {
        ConsoleOut::WriteLine("This copy is newer than the latest published version (" + shown + ").");
    }
}

}  // namespace updateCommand
