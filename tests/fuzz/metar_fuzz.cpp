// Feeds arbitrary text to the metar command's coloured line and, as the
// service's answer, to its raw and decoded views: none may crash, hang or trip
// a sanitizer, whatever the service sends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "console/ConsoleOut.h"
#include "metar/metarCommand.h"
#include "metar/metarCommandParts.h"

// Zulu times only, so the decoded view looks up no time zone on the network;
// and the user's own folders out of reach.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = FuzzSupport::UseTemporaryHome("metar_fuzz");
    if (!folder.empty()) {
        std::filesystem::create_directories(folder + "/Quillwing");
        std::ofstream(folder + "/Quillwing/prefs.txt") << "units=us\ntime=zulu\n";
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ConsoleOut::BeginCapture(true);

    metarCommand::PrintColoredReport(text);

    // The decoded view without forecasts or runways asks nothing of the network.
    metarCommand::CommandState run;
    run.METAR_XML = text;
    run.askedFor = {"KTRI"};
    run.skipForecast = true;
    for (bool decoded : {false, true}) {
        run.showDecoded = decoded;
        metarCommand::Process_METAR_XML(run);
    }

    ConsoleOut::EndCaptureRaw();
    return 0;
}
