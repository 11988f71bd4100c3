// Feeds arbitrary text to the remark decoder, the weather-group decoder and the
// token colouring: none may crash, hang or trip a sanitizer, whatever arrives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "console/ConsoleOut.h"
#include "console/TextUtil.h"
#include "prefs/Units.h"
#include "wxdecode/DataNotes.h"
#include "wxdecode/TempColor.h"
#include "wxdecode/WeatherDecode.h"

// Colours outside a capture read the colour preference: keep the user's own folders out of reach.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::UseTemporaryHome("wxdecode_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    std::string unrecognised;
    for (UnitSystem units : {UnitSystem::Us, UnitSystem::Metric}) {
        WeatherDecode::DecodeRemarks(text, unrecognised, units);
        WeatherDecode::DecodeRemarks("KXYZ 101153Z RMK " + text, unrecognised, units);
    }
    WeatherDecode::DecodeWeather(text);
    WeatherDecode::CloudTypes(text);
    WeatherDecode::RunwayVisualRange(text);
    Units::VisibilityMiles(text);

    TempColor::ColorizePirepLine(text);
    TempColor::ColorizeWindTempRow(text);
    ConsoleOut::BeginCapture(true);
    TempColor::PrintTaf(text);
    TextUtil::FittedLine line;
    TempColor::PrintMetarRemainder(line, text);
    DataNotes::PrintMetarNotes(text, true, false);
    DataNotes::PrintTafNotes(text);
    ConsoleOut::EndCaptureRaw();
    return 0;
}
