#pragma once
// Prefs: the user's preferences, kept for the run in one map and in prefs.txt
// (rewritten whole on every change, keeping what other running instances
// stored), with the typed accessors other modules read, the first-run units
// chosen from the computer's region, and the home airport given to station
// commands typed without a station.

#include <optional>
#include <string>
#include <vector>

#include "common/SettingChanges.h"
#include "common/TextFiles.h"

class ParsedCommand;

namespace Prefs {

// The keys of one setting and their new values (none removes the key).
using Settings = SettingChanges::Changes;

// The display units are metric (units=metric); US otherwise.
bool IsMetric();
// Local times are shown beside Zulu times (every time value but "zulu").
bool ShowLocalTime();
// Local clocks use 12 hours (clock=12).
bool Clock12();
// The colour preference: "on", "off" or "safe" ("on" when unset or unknown).
std::string ColorMode();
// The home airport code upper-cased; "" when none is set.
std::string Home();

// The stored value of the key (any case), or the default when it is absent.
std::string Value(const std::string& key, const std::string& defaultValue);
// Stores the user's choice for the rest of the run and saves it over the
// file as another running instance may have left it; false when the file
// could not be written (the value holds for the run all the same).
bool SetValue(const std::string& key, const std::string& value);
// Stores the keys of one setting (the units and where they came from) as
// SetValue stores one, in one save: no end of the program between two
// writes can leave half of it.
bool SetValues(const Settings& setting);
// Removes the key as SetValue stores one; true also when there was nothing to remove.
bool Remove(const std::string& key);
// Puts the key back to its default as Remove does, though not as a choice:
// a value another instance stores later is taken up at the next change.
bool Reset(const std::string& key);
// Resets the keys as Reset does and puts the units back to the region's, as
// the first run chooses and announces them, in one save.
bool ResetWithRegionUnits(const std::vector<std::string>& keys);
// Rewrites the file from what this run sees; false when it could not be
// written, was there but could not be read whole, or would grow past the
// largest settings file read whole (it is left as it is then).
bool SaveAll();
// The file and the reason of the last save that failed, for the warning that names them.
TextFiles::SaveRefusal LastRefusal();
// prefs.txt when it is there but could not be read, so the values in use are
// the defaults and this run's choices; "" otherwise.
std::string UnreadFile();
// The units were never chosen (no key "units").
bool IsFirstRun();

// Reads prefs.txt on the first call of the run.
void EnsureLoaded();
// Where prefs.txt lives (the program's folder is created); none without a usable folder.
std::optional<std::string> FileFor();

// At the first run: chooses the units from the region, stores and announces them.
bool ApplyFirstRunDefaults();
// At the start: the first-run defaults, unless prefs.txt is there but could
// not be read, which is no first run (the units it holds are unknown, not
// unchosen): that is said instead.
void ApplyStartDefaults();
// The two-letter country of the computer's locale, upper-case; "" when none.
std::string DetectCountry();
// "us" for the United States, Canada and US territories (and no country), else "metric".
std::string UnitsForCountry(const std::string& country);
// Gives the home airport to a station command typed without a station (and
// says so); with none known from a file that could not be read, says that.
void ApplyCommandDefaults(ParsedCommand& command);

#ifdef QUILLWING_TEST_HOOKS
// Forgets the map so that the next call reads the file again.
void ForgetForTests();
#endif

}  // namespace Prefs
