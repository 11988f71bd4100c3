// Feeds arbitrary text, as the service's answer, to the taf command's raw and
// decoded views and to the forecast comparison the metar command asks of it:
// none may crash, hang or trip a sanitizer, whatever the service sends (cloud
// bases of "1e30", "inf" or "nan" included).
#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "console/StationTable.h"
#include "common/AppDatabase.h"
#include "console/ConsoleOut.h"
#include "platform/Folders.h"
#include "taf/tafCommand.h"
#include "taf/tafCommandParts.h"

// Zulu times only, so no time zone is looked up on the network; the user's own
// folders out of reach; an empty station table for the station names.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = FuzzSupport::UseTemporaryHome("taf_fuzz");
    if (folder.empty()) return 0;
    std::filesystem::create_directories(folder + "/Quillwing");
    std::ofstream(folder + "/Quillwing/prefs.txt") << "units=us\ntime=zulu\n";
    bool created = false;
    if (AppDatabase::Open(Folders::Join(Folders::QuillwingFolder(), "QWG_Data.sqlite"), created) &&
        !AppDatabase::Connection().TableExists("Stations"))
        AppDatabase::Connection().Exec(StationTable::StationsTable);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ConsoleOut::BeginCapture(true);

    // No runways: the views then ask nothing of the network.
    tafCommand::CommandState run;
    run.TAF_XML = text;
    run.askedFor = {"KTRI"};
    for (bool decoded : {false, true}) {
        run.TAFShowDecoded = decoded;
        tafCommand::Process_TAF_XML(run);
    }

    // Each forecast element as the metar command's comparison reads it.
    xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "taf.xml", nullptr, XML_PARSE_NONET);
    if (document != nullptr) {
        for (xmlNode* node = xmlDocGetRootElement(document); node != nullptr; node = node->next) {
            for (xmlNode* child = node->children; child != nullptr; child = child->next) {
                std::string category, summary, label;
                tafCommand::ForecastAt(child, 1762700000, category, summary, label);
            }
        }
        xmlFreeDoc(document);
    }

    ConsoleOut::EndCaptureRaw();
    return 0;
}
