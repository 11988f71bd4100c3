// Feeds arbitrary text to the metar command's coloured line and, as the
// service's answer, to its raw and decoded views: none may crash, hang or trip
// a sanitizer, whatever the service sends. As a typed --hours value it must be
// read by the one number test, as every command reads a number.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "command/ParsedCommand.h"
#include "common/NumberText.h"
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

namespace {

// What is sent is the number read, in plain digits, held to the 96 hours the
// service keeps; a text that is no number, or a negative one, asks for the
// latest report only.
void checkHours(const std::string& text) {
    ParsedCommand command;
    command.SetFlag("h", "hours", text);
    metarCommand::CommandState run;
    metarCommand::IdentifyFlagsAndArguments(run, command);
    const double hours = NumberText::ToDouble(text);
    std::string expected = NumberText::PlainDigits(text);
    if (!NumberText::IsNumber(text) || hours < 0) expected = "0";
    else if (hours > 96) expected = "96";
    FuzzSupport::Require(run.numberOfHours == expected, "metar --hours differs from the number read", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ConsoleOut::BeginCapture(true);

    metarCommand::PrintColoredReport(text);
    checkHours(text);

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
