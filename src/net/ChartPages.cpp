/*
 * Keeps the weather chart pages as rows "name|title|source|address|keywords" and shows one of
 * them. OpenChart finds a row in a freshly built Catalog by its name or a unique beginning of it,
 * OpenEntry splits the row into its fields, and OpenAddress prints the title, source and address.
 * Unless printOnly decides otherwise, OpenAddress then writes the address to last_chart.txt in the
 * application data folder and hands it to the browser launcher. A Ctrl+C during this is thrown on;
 * any other failure to remember or launch only prints a note, because the address is already on
 * screen.
 */
#include "net/ChartPages.h"

#include <filesystem>

#include "command/ParsedCommand.h"
#include "common/Strings.h"
#include "common/TextFiles.h"
#include "console/Cancel.h"
#include "console/ConsoleOut.h"
#include "console/Launcher.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "console/TextUtil.h"
#include "net/Services.h"
#include "platform/Folders.h"

namespace ChartPages {
namespace {

// Splits the whole row on every call; an index past the last field gives "", so a short row yields
// empty title, source or address rather than failing.
std::string field(const std::string& row, std::size_t index) {
    std::vector<std::string> fields = Strings::Split(row, '|');
    return index < fields.size() ? fields[index] : "";
}

// Only web addresses go to the browser; any other text is shown, never handed to the launcher.
bool isWebAddress(const std::string& address) {
    return Strings::StartsWithNoCase(address, "https://") || Strings::StartsWithNoCase(address, "http://");
}

// Order matters: --print or a non-web address makes the run print-only before --open is looked at,
// so --open can never send other text to the launcher. Without either option, a capture or a
// dataset run also prints only.
bool printOnly(const ParsedCommand& command, const std::string& address) {
    if (command.Has("print") || !isWebAddress(address)) return true;
    if (command.Has("open")) return false;
    return ConsoleOut::IsCapturing() || RunFlags::RunningDataset;
}

}  // namespace

std::vector<std::string> Catalog() {
    // Each Aviation Weather Center row's address is this base followed by a page fragment, which
    // need not match the row's name: precip opens "pcpn" and prog opens "progchart".
    const std::string awc = std::string(Services::AviationWeather) + "/gfa/#";
    const std::string center = "|Aviation Weather Center|";
    return {
        "gairmet|G-AIRMET map (Sierra, Tango and Zulu)" + center + awc +
            "gairmet|airmet sierra tango zulu ifr mountain obscuration turbulence icing freezing level low-level wind "
            "shear",
        "sigmet|SIGMET map" + center + awc + "sigmet|sigmet convective thunderstorm volcanic ash turbulence icing",
        "cwa|Center Weather Advisories" + center + awc + "cwa|cwa cwsu center weather advisory",
        "ice|Icing forecast" + center + awc + "ice|ice icing freezing level supercooled",
        "turb|Turbulence forecast" + center + awc + "turb|turbulence turb bumpy rough",
        "winds|Winds aloft forecast" + center + awc + "winds|wind winds aloft speed direction",
        "clouds|Cloud cover forecast" + center + awc + "clouds|cloud clouds sky cover ceiling overcast",
        "cigvis|Ceiling and visibility forecast" + center + awc + "cigvis|ceiling visibility ifr mvfr lifr vfr fog",
        "thunder|Thunderstorm forecast" + center + awc + "thunder|thunderstorm storm convection lightning",
        "precip|Precipitation forecast" + center + awc + "pcpn|rain snow precipitation shower",
        "temps|Temperature forecast" + center + awc + "temps|temperature cold hot freezing",
        "obs|Observations map: METARs and pilot reports" + center + awc +
            "obs|metar observation pirep pilot report current weather",
        "taf|Terminal forecast map" + center + awc + "taf|taf terminal forecast airport",
        "prog|Prognostic charts" + center + awc + "progchart|prog prognostic forecast front pressure",
        "afd|Forecast discussions" + center + awc + "afd|discussion forecast afd",
        "surface|Surface analysis chart|National Weather Service (Weather Prediction Center)|" +
            std::string(Services::WeatherPrediction) + "/basicwx/92fndfd.jpg|surface analysis front pressure high low",
        "satellite|GOES satellite imagery viewer|NOAA / NESDIS|" + std::string(Services::SatelliteViewer) +
            "/GOES/index.php|satellite goes cloud imagery infrared visible",
        "radar|Weather radar|National Weather Service|" + std::string(Services::Radar) +
            "/|radar precipitation storm rain snow",
        "cams|Aviation weather cameras|FAA|" + std::string(Services::WeatherCameras) +
            "/|camera cameras webcam visibility view",
        "aviation|Aviation weather hub|National Weather Service|" + std::string(Services::WeatherService) +
            "/aviation/|nws aviation weather links",
    };
}

// The key is trimmed and lowercased, while the names are compared as written, which are all
// lowercase. An exact name wins at once even when other names begin with it. Otherwise the
// beginning must fit exactly one name: "si" gives sigmet, but "s" fits sigmet, surface and
// satellite and gives "".
std::string FindByName(const std::vector<std::string>& rows, const std::string& text) {
    const std::string key = Strings::ToLower(Strings::Trim(text));
    if (key.empty()) return "";
    // Points into rows without copying them; this holds only because rows outlives the search.
    std::vector<const std::string*> beginnings;
    for (const std::string& row : rows) {
        const std::string name = field(row, 0);
        if (name == key) return row;
        if (name.starts_with(key)) beginnings.push_back(&row);
    }
    return beginnings.size() == 1 ? *beginnings.front() : "";
}

void OpenChart(const std::string& name, const ParsedCommand& command) {
    const std::string row = FindByName(Catalog(), name);
    if (!row.empty()) OpenEntry(row, command);
}

void OpenEntry(const std::string& row, const ParsedCommand& command) {
    OpenAddress(field(row, 1), field(row, 2), field(row, 3), command);
}

void OpenAddress(const std::string& title, const std::string& source, const std::string& address,
                 const ParsedCommand& command) {
    if (printOnly(command, address)) {
        TextUtil::WriteLineFitted(title + " (" + source + "):");
        ConsoleOut::WriteLine("  " + address);
        return;
    }
    TextUtil::WriteLineFitted("Opening " + title + " (" + source + ") in your web browser:");
    ConsoleOut::WriteLine("  " + address);
    // The address is remembered before the browser is launched, so it is stored even when the
    // launch then fails.
    try {
        RememberChart(address);
        Launcher::OpenWebPage(address);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& fault) {
        ShellFormat::PrintYellow("The web browser could not be opened: " + std::string(fault.what()) +
                                 " Copy the address above instead." + ConsoleOut::LineEnd);
    }
}

// Any filesystem error, such as a folder that cannot be made, gives "", so RememberChart skips
// storing instead of throwing.
std::string LastChartFile() {
    try {
        const std::string data = Folders::ApplicationData();
        if (data.empty()) return "";
        const std::string folder = Folders::Join(data, "Quillwing");
        if (!std::filesystem::is_directory(folder)) {
            // Cancel::WillCreate is called with the folder before the folder is created.
            Cancel::WillCreate(folder);
            std::filesystem::create_directories(folder);
        }
        return Folders::Join(folder, "last_chart.txt");
    } catch (const std::exception&) {
        return "";
    }
}

void RememberChart(const std::string& target) {
    const std::string file = LastChartFile();
    if (file.empty()) return;
    // A chart that cannot be remembered must not disturb the command that showed it.
    std::string ignored;
    // The target becomes the whole content of the file, so only the latest chart is kept; the
    // error text in ignored is dropped.
    TextFiles::ReplaceWhole(file, target, ignored);
}

}  // namespace ChartPages
