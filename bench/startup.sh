#!/usr/bin/env bash
# Whole-process start-up: starting quillwing until it ends on a piped "exit"
# (banner, notices, database upkeep, prompt), with an empty station table and
# with 10,000 stations, run in pairs beside an empty C++ main linked with the
# standard library alone. Targets: at most 3x that floor with the empty
# table and 4x with 10,000 stations (median of the per-pair wall ratios).
# Beside each: the database upkeep of a session alone (open, the upkeep of the
# start and of the exit, close; bench/UpkeepOnly) against the same floor, and
# the program against that upkeep, both paired, to show what the upkeep,
# which runs at every start and exit, takes of the figure.
# Usage: bench/startup.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
floor="$build/bench/quillwing_empty_main"
upkeep="$build/bench/quillwing_upkeep_only"
pairCount="${QUILLWING_STARTUP_PAIRS:-30}"
source bench/home.sh

measure() {
  local label="$1" limit="$2"
  pairs /dev/null "$floor" -- "$home/exit.txt" "$binary"
  printf '%-28s %5.2fx the floor (middle half %.2f-%.2f, %s the %dx target); wall median %5.1f ms; processor %5.1fx; max RSS %6d KiB\n' \
    "$label" "$wallRatio" "$wallLow" "$wallHigh" "$(atMost "$wallRatio" "$limit")" "$limit" "$wall" "$cpuRatio" "$rss"
  # A copy, so that the upkeep alone finds the file as the program found it.
  cp "$folder/QWG_Data.sqlite" "$home/upkeep.sqlite"
  pairs /dev/null "$floor" -- /dev/null "$upkeep" "$home/upkeep.sqlite"
  printf '  the upkeep alone            %5.2fx the floor (middle half %.2f-%.2f); wall median %5.1f ms\n' \
    "$wallRatio" "$wallLow" "$wallHigh" "$wall"
  pairs /dev/null "$upkeep" "$home/upkeep.sqlite" -- "$home/exit.txt" "$binary"
  printf '  quillwing beside it         %5.2fx the upkeep alone (middle half %.2f-%.2f); %.1f ms beyond it%s\n' \
    "$wallRatio" "$wallLow" "$wallHigh" "$wallBeyond" "$(belowBaseline "$wallBeyond")"
}

measure "start-up, empty database" 3

{
  echo "BEGIN;"
  for i in $(seq 10000); do
    printf "INSERT INTO Stations VALUES('K%04d','','',36.4,-82.4,459,1506,'Field %d','TN','US','true','false');\n" "$i" "$i"
  done
  echo "COMMIT;"
} | sqlite3 "$folder/QWG_Data.sqlite"
measure "start-up, 10,000 stations" 4
