#include "app/Wiring.h"

#include "app/CommandDirector.h"
#include "command/CommandParser.h"
#include "command/ManualAccess.h"
#include "command/NestedRun.h"
#include "common/AppDatabase.h"
#include "common/FileTurns.h"
#include "common/RunState.h"
#include "console/Busy.h"
#include "console/ConsoleOut.h"
#include "console/RunFlags.h"
#include "console/ShellFormat.h"
#include "geo/GeoTools.h"
#include "geo/TimeZoneLookup.h"
#include "manual/ManExamples.h"
#include "manual/ManPages.h"
#include "manual/pdf/ManualPDF.h"
#include "net/WebData.h"
#include "prefs/Prefs.h"
#include "winds/GFSWinds.h"
#include "wxdecode/ReportStations.h"

namespace Wiring {
namespace {

void registerResets() {
    // What one command line fills, put back after a line cut short and after a fault.
    // (An export's queued chart files are not among them: its Collecting scope deletes them however it ends.)
    RunState::Register(RunFlags::Reset);
    RunState::Register(ConsoleOut::EndAllCaptures);
    RunState::Register(Busy::Reset);
    RunState::Register(ShellFormat::ResetLineState);
    RunState::Register(CommandParser::ResetLineState);
    RunState::Register(WebData::ResetLineState);
    RunState::Register(GeoTools::ResetLineState);
    RunState::Register(GFSWinds::ClearNotes);
    RunState::Register(ManExamples::ResetLineState);
    RunState::Register(AppDatabase::BeginLine);
    // Caches kept from line to line, dropped only after a fault.
    RunState::Register(GeoTools::DropCache, RunState::Lasts::Run);
    RunState::Register(TimeZoneLookup::DropCache, RunState::Lasts::Run);
    RunState::Register(ReportStations::DropCache, RunState::Lasts::Run);
    RunState::Register(WebData::ForgetSilentHelpers, RunState::Lasts::Run);
    RunState::Register(GFSWinds::ForgetMissedPlaces, RunState::Lasts::Run);
}

// Lower layers run command lines, read manual pages, follow the colour
// preference and wait for a save's turn through these, without including the
// layers that provide them.
void installHooks() {
    NestedRun::Dispatcher = &CommandDirector::Interpret;
    ManualAccess::PageReaderInstalled = &ManPages::ManPageWithOutputs;
    ManualAccess::PdfWriterInstalled = &ManualPDF::Generate;
    ShellFormat::ColorModeSource = &Prefs::ColorMode;
    // A save waiting for another of the same file shows the busy notice and heeds Ctrl+C.
    FileTurns::Waiter = &Busy::WaitUntil;
}

}  // namespace

void Install() {
    registerResets();
    installHooks();
}

}  // namespace Wiring
