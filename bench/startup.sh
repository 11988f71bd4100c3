#!/usr/bin/env bash
# Whole-process start-up: the time from starting quillwing to its exit on a
# piped "exit" (banner, notices, database upkeep, prompt), with an empty
# station table and with 10,000 stations. Targets: 50 ms and 100 ms of wall time.
# Usage: bench/startup.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
binary="$build/quillwing"
timer="$build/bench/quillwing_process_timer"
runs="${QUILLWING_STARTUP_RUNS:-30}"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
data="$home/.local/share"
folder="$data/Quillwing"
mkdir -p "$folder" "$home/tmp"
printf 'color=off\nunits=us\n' > "$folder/prefs.txt"
: > "$folder/terms_accepted.txt"
echo "exit" > "$home/input.txt"

run() {
  env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8 \
    "$@" "$binary"
}

# Wall time (median and worst), the median processor time (user and system,
# which a busy machine inflates far less than wall time) and the peak
# resident size, from the kernel's accounting of each run.
measure() {
  local label="$1" limit="$2" wall worst cpu rss verdict
  read -r wall worst cpu rss < <(run "$timer" "$runs" "$home/input.txt")
  verdict=$(awk -v w="$wall" -v l="$limit" 'BEGIN {print (w <= l) ? "within" : "OVER"}')
  printf '%-28s wall median %6.1f ms, worst %6.1f ms; processor %5.1f ms; max RSS %6d KiB (%s the %d ms target)\n' \
    "$label" "$wall" "$worst" "$cpu" "$rss" "$verdict" "$limit"
}

run < "$home/input.txt" > /dev/null  # the first start creates the database
measure "start-up, empty database" 50

{
  echo "BEGIN;"
  for i in $(seq 10000); do
    printf "INSERT INTO Stations VALUES('K%04d','','',36.4,-82.4,459,1506,'Field %d','TN','US','true','false');\n" "$i" "$i"
  done
  echo "COMMIT;"
} | sqlite3 "$folder/QWG_Data.sqlite"
measure "start-up, 10,000 stations" 100
