#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "command/CommandRegistry.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/Confirmation.h"
#include "console/ConsoleOut.h"
#include "console/ShellFormat.h"
#include "export/exportCommand.h"
#include "export/exportCommandParts.h"
#include "geo/TimeZoneLookup.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/TimeZones.h"

namespace fs = std::filesystem;

namespace exportCommand {
namespace {

// Kept out of names so that an exported file can be copied to any system.
const char forbiddenCharacters[] = {':', '*', '?', '"', '<', '>', '|'};

// The prefix as words: trailing "_" dropped, the others blanks, the facility added when not in them.
std::string prefixWords(const std::string& prefix, const std::string& facility) {
    std::string words = Strings::Trim(prefix);
    while (!words.empty() && words.back() == '_') words.pop_back();
    std::replace(words.begin(), words.end(), '_', ' ');
    if (!facility.empty() && Strings::ToLower(words).find(Strings::ToLower(facility)) == std::string::npos)
        words += " " + facility;
    return words;
}

// The words come from the exported line, typed and unchecked ("chart ../../x"):
// whatever could leave the folder or upset another system is dropped.
std::string defaultName(const std::string& prefix, const std::string& extension, const TargetNaming& naming) {
    const bool combined = !naming.CombinedName.empty() && extension == ".pdf";
    const std::string words = combined ? naming.CombinedName : prefixWords(prefix, naming.FacilityFolder);
    return StampText() + " " + Strings::ForFileName(words, "") + (extension.empty() ? ".txt" : extension);
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A control character typed at the prompt reaches the command as the visible
// mark, and is kept out of a file name as the control itself would be. A mark
// pasted as such cannot be told from it and is refused alike: in a file name
// it is only ever the trace of a text that lost its characters.
bool holdsControl(const std::string& name) {
    return std::any_of(name.begin(), name.end(), isControl) || name.find(Strings::VisibleMark) != std::string::npos;
}

// The name with its control characters shown as the visible mark, so that quoting it prints no control.
std::string shownName(const std::string& name) {
    std::string shown;
    for (char c : name) shown += isControl(c) ? std::string(Strings::VisibleMark) : std::string(1, c);
    return shown;
}

bool isAsciiLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::optional<std::string> refuse(std::string& problem, const std::string& message) {
    problem = message;
    return std::nullopt;
}

// A name or a path longer than the system takes would fail only at the save,
// after the command ran. The save's temporary file beside the target must fit too.
bool tooLongForTheSystem(const std::string& path) {
    const std::size_t temporaryName = std::strlen(TextFiles::TemporaryPrefix) + std::strlen("save-XXXXXX");
    const fs::path whole(path);
    const std::size_t folderLength = whole.parent_path().string().size();
    if (folderLength + 1 + std::max(whole.filename().string().size(), temporaryName) >= PATH_MAX) return true;
    return std::any_of(whole.begin(), whole.end(), [](const fs::path& part) { return part.string().size() > NAME_MAX; });
}

std::optional<std::string> refuseTooLong(std::string& problem) {
    return refuse(problem, "The file name or its path is longer than the system allows (" +
                               std::string(std::strerror(ENAMETOOLONG)) + "). Nothing was saved.");
}

// A device, a pipe or a socket (or a link to one) is never swapped for a
// saved file: as root, /dev/null itself would become a text file. Nor is a
// file the user protected from writing, which the save's rename could
// otherwise replace. A folder has a message of its own.
std::optional<std::string> regularOrNew(const std::string& path, const std::string& shown, std::string& problem) {
    if (tooLongForTheSystem(path)) return refuseTooLong(problem);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) return path;
    if (!S_ISREG(status.st_mode)) return refuse(problem, "'" + shown + "' is not a regular file. Nothing was saved.");
    if (TextFiles::IsWriteProtected(path))
        return refuse(problem, TextFiles::WriteProtectedReason(shown) + ". Nothing was saved.");
    return path;
}

std::optional<std::string> resolvePath(const std::string& target, std::string& problem) {
    // "~/" is the home the program's own folders are in, HOME set or not.
    const std::string path = Folders::ExpandHome(target);
    if (tooLongForTheSystem(path)) return refuseTooLong(problem);
    std::string folder = path.substr(0, path.rfind('/'));
    if (folder.empty()) folder = "/";
    // A folder that may well be there is never said missing.
    std::string unchecked;
    const fs::file_type type = TextFiles::TypeAt(folder, unchecked);
    if (!unchecked.empty())
        return refuse(problem, "The folder '" + folder + "' could not be checked: " + unchecked + ". Nothing was saved.");
    if (type != fs::file_type::directory)
        return refuse(problem, "The folder '" + folder + "' does not exist. Nothing was saved.");
    if (FolderExists(path))
        return refuse(problem, "'" + target + "' is a folder; give a file name in it. Nothing was saved.");
    return regularOrNew(path, target, problem);
}

// Documents, or its sub-folder of that name, whether or not it is there yet.
std::string saveFolderPath(const std::string& subFolder) {
    const std::string documents = Folders::Documents();
    return subFolder.empty() ? documents : Folders::Join(documents, subFolder);
}

// A bare "~" names the home folder, as the shell reads it.
bool isHome(const std::string& target) { return target == "~"; }

// The typed name with its extension; refused for a character kept out of names.
std::optional<std::string> namedTarget(const std::string& given, const std::string& extension, std::string& problem) {
    // "reports/" would become the hidden file "reports/.pdf".
    if (given.ends_with('/'))
        return refuse(problem, "'" + shownName(given) + "' names a folder; give a file name in it. Nothing was saved.");
    std::string target = given;
    // "~" is the home folder, refused as a folder is, never a file "~.pdf" in Documents.
    if (!extension.empty() && !isHome(target) && !Strings::ToLower(target).ends_with(extension)) target += extension;
    if (holdsControl(target))
        return refuse(problem, "'" + shownName(target) +
                                   "' has a control character, which a file name cannot hold. Nothing was saved.");
    for (char forbidden : forbiddenCharacters)
        if (target.find(forbidden) != std::string::npos)
            return refuse(problem, "'" + target + "' has a character that Windows does not allow in a file name (" +
                                       std::string(1, forbidden) + "). Nothing was saved.");
    return target;
}

bool isPath(const std::string& target) { return target.starts_with("/") || isHome(target) || target.starts_with("~/"); }

std::optional<std::string> resolve(const std::string& given, const std::string& prefix, const std::string& extension,
                                   const TargetNaming& naming, std::string& problem) {
    if (given.empty()) {
        const std::string path = Folders::Join(SaveFolder(naming.FacilityFolder), defaultName(prefix, extension, naming));
        return regularOrNew(path, path, problem);
    }
    std::optional<std::string> named = namedTarget(given, extension, problem);
    if (!named) return std::nullopt;
    const std::string& target = *named;
    if (isPath(target)) return resolvePath(target, problem);
    const std::string joined = Folders::Join(SaveFolder(naming.FacilityFolder), target);
    if (FolderExists(joined))
        return refuse(problem, "'" + target + "' is a folder; give a file name. Nothing was saved.");
    return regularOrNew(joined, target, problem);
}

}  // namespace

std::optional<std::string> ResolveTarget(const std::string& target, const std::string& prefix,
                                         const std::string& extension, const TargetNaming& naming,
                                         std::string& problem) {
    problem.clear();
    std::optional<std::string> file;
    try {
        file = resolve(target, prefix, extension, naming, problem);
    } catch (const fs::filesystem_error& error) {
        // A Documents or facility folder that cannot be made, or a file where it should be.
        refuse(problem, "The folder '" + error.path1().string() + "' cannot be used: " + error.code().message() +
                            ". Nothing was saved.");
    } catch (const std::exception&) {
        // Any other failure gets the general message below.
    }
    if (!file && problem.empty()) problem = "Could not use '" + target + "' as a file name.";
    return file;
}

std::optional<std::string> Target(const ParsedCommand& command, const std::string& prefix,
                                  const std::string& extension, const TargetNaming& naming) {
    std::string problem;
    std::optional<std::string> file = ResolveTarget(command.Value("output", ""), prefix, extension, naming, problem);
    if (!file) ShellFormat::Warn(problem);
    return file;
}

std::string GivenTargetProblem(const std::string& given, const std::string& extension, const std::string& subFolder) {
    std::string problem;
    if (given.empty()) return problem;
    std::optional<std::string> named = namedTarget(given, extension, problem);
    if (!named) return problem;
    if (isPath(*named)) resolvePath(*named, problem);
    else regularOrNew(Folders::Join(saveFolderPath(subFolder), *named), *named, problem);
    return problem;
}

bool ConfirmReplace(const std::optional<std::string>& file, const ParsedCommand& command, bool appending) {
    std::error_code error;
    if (!file || !fs::exists(*file, error)) return true;
    if (appending) return true;
    const std::string name = fs::path(*file).filename().string();
    if (Confirmation::Ask("'" + name + "' already exists. Replace it?", command.Has("yes"))) return true;
    ShellFormat::PrintYellow(std::string("Nothing was saved.") + ConsoleOut::LineEnd);
    return false;
}

std::string StampText() {
    std::string abbreviation;
    const TimeZones::ZonedTime now = TimeZones::ComputerNow(abbreviation);
    char text[16];
    std::snprintf(text, sizeof text, "%04lld%02lld%02lld_%02lld%02lld", static_cast<long long>(now.year),
                  static_cast<long long>(now.month), static_cast<long long>(now.day),
                  static_cast<long long>(now.hour), static_cast<long long>(now.minute));
    const std::string zone = Strings::ForFileName(TimeZoneLookup::Abbreviation(now, abbreviation), "");
    return zone.empty() ? std::string(text) : std::string(text) + " " + zone;
}

std::string SaveFolder(const std::string& subFolder) {
    // Unlike Windows, a Linux desktop need not have a Documents folder yet.
    const std::string documents = Folders::Documents();
    const std::string folder = saveFolderPath(subFolder);
    Cancel::WillCreate(documents);
    Cancel::WillCreate(folder);
    fs::create_directories(folder);
    return folder;
}

MadeFolders::MadeFolders(const std::string& subFolder)
    : Folders::MadeFolders({saveFolderPath(subFolder), Folders::Documents()}) {}

bool FolderExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

std::string FacilityOf(const std::vector<std::string>& words) {
    if (words.size() < 2) return "";
    const std::string word = CommandRegistry::Canonical(words[0]);
    if (word != "metar" && word != "taf" && word != "info" && word != "airport") return "";
    std::string facility;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string place = Strings::Trim(words[i]);
        if (place.empty() || place[0] == '-') continue;
        const bool usable = !ParsedCommand::IsNumber(place) && place.size() >= 3 && place.size() <= 5 &&
                            std::all_of(place.begin(), place.end(), isAsciiLetterOrDigit);
        if (!usable || !facility.empty()) return "";
        facility = Strings::ToUpper(place);
    }
    return facility;
}

std::string DescribeCombined(const std::vector<std::string>& words) {
    static const std::pair<const char*, const char*> partsOf[] = {
        {"--plates", "approach plates"},       {"--departures", "departure procedures"},
        {"--arrivals", "arrival routes"},      {"--minimums", "takeoff and alternate minimums"},
        {"-d", "airport diagram"},             {"--diagram", "airport diagram"},
    };
    const std::string command = words.empty() ? "" : CommandRegistry::Canonical(words[0]);
    std::string facility;
    std::vector<std::string> parts;
    bool all = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string word = Strings::Trim(words[i]);
        if (word.empty()) continue;
        if (word[0] != '-') {
            if (facility.empty()) facility = Strings::ToUpper(word);
            continue;
        }
        const std::string option = Strings::ToLower(word);
        if (option == "--all") all = true;
        for (const auto& [name, part] : partsOf)
            if (option == name) parts.push_back(part);
    }
    if (all) parts = {"all FAA charts"};
    if (command == "chart" && !facility.empty() && parts.empty()) parts = {"airport diagram"};
    if (parts.empty()) parts = {"FAA charts"};
    std::string list = parts.back();
    if (parts.size() > 1)
        list = Strings::Join(std::vector<std::string>(parts.begin(), parts.end() - 1), ", ") + " and " + parts.back();
    const std::string described = command == "chart" ? list : command + " with " + list;
    return facility.empty() ? described : facility + " " + described;
}

std::string RouteNameForFile(const std::vector<std::string>& words) {
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (words[i].empty() || words[i][0] == '-') continue;
        std::string name = words[i];
        std::erase_if(name, [](char c) { return !(isAsciiLetterOrDigit(c) || c == '-' || c == '_'); });
        return name;
    }
    return "";
}

}  // namespace exportCommand
