#pragma once
// Pager: stops long screen output at each screenful with a More prompt and
// waits for a key. It is part of ConsoleOut, which asks it about every line it
// puts on the screen (ConsoleOut::PageAllows). The settings live in pager.txt.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/TextFiles.h"

namespace ConsoleOut {

// The pager is switched on.
inline bool PagerOn = true;
// The page length in lines; 0 (or less) for the height of the window less one.
inline std::int64_t PagerLines = 0;

// Loads the settings (once per run) and starts a new page; before every
// command line and at every prompt.
void ResetPager();
// Until the next reset, the rest is written without pauses, as after the key
// A: text that nobody waits to read, so that a line typed at once is never
// held up, or robbed of a key, by a pause.
void WriteRestWithoutPauses();
// Until the next reset, Q, Esc and Ctrl+C at a pause end the pauses but drop
// nothing, as A does: text that must be on the screen whole, as what leads up
// to a question the user has to answer.
void KeepRestWhenQuit();
// What a download, save, load or run of steps says of itself (its progress,
// its count, its failure, its summary, and a cancel's "Cancelled." with what
// was removed): while one lives, a quit at a pause does not drop it, for the
// user quit the pages of what is only shown; after a quit it is written
// without pauses.
class ResultLines {
public:
    ResultLines();
    ~ResultLines();
    ResultLines(const ResultLines&) = delete;
    ResultLines& operator=(const ResultLines&) = delete;
};
// The bytes of a piece of a screen line to write before the next pause: all
// of it when it fits on this page or on the next, or when the pager will not
// pause; of a piece taller than a page, what fills this page (or a whole
// page when this one is full). ConsoleOut writes such a piece a page at a
// time, so none of its rows scrolls away unseen.
std::size_t PageRoom(const std::string& piece);
// Before a prompt written past the pager (which never pauses inside it):
// pauses first when its rows would push rows of this page out of the window
// unseen.
void PauseBeforePrompt(const std::string& prompt);
// Shows the More prompt, waits for one key and acts on it.
void PausePage(std::int64_t pageSize);
// The window's height in rows, 0 when it cannot be measured; also takes its width.
int PagerWindowHeight();
// Reads pager.txt, once per run; the settings this run chose stay over it.
void LoadPagerSettings();
// Switches the pager on or off for the rest of the run and saves the switch
// over pager.txt as another running instance may have left it (its page
// length kept). False as SavePagerSettings (the change holds all the same).
bool SwitchPager(bool on);
// Sets the page length (0 for the window's height) for the rest of the run
// and saves it as SwitchPager saves the switch.
bool SetPageLength(std::int64_t lines);
// Writes PagerOn and PagerLines to pager.txt; false when they could not be
// written, or the file was there but could not be read whole (it is left as it is).
bool SavePagerSettings();
// The file and the reason of the last save that failed, for the warning that names them.
TextFiles::SaveRefusal PagerRefusal();
// pager.txt when it is there but could not be read, so the settings in use
// are the defaults and this run's choices; "" otherwise.
std::string PagerUnreadFile();

#ifdef QUILLWING_TEST_HOOKS
// Forgets the loaded settings so the next use reads pager.txt again.
void ForgetPagerSettings();
#endif

}  // namespace ConsoleOut
