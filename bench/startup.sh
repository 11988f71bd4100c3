#!/usr/bin/env bash
# Whole-process start-up: the time from starting quillwing to its exit on a
# piped "exit" (banner, notices, database upkeep, prompt), with an empty
# station table and with 10,000 stations. Targets: 50 ms and 100 ms.
# Usage: bench/startup.sh BUILD_FOLDER
set -euo pipefail
build="${1:?build folder}"
binary="$(cd "$build" && pwd)/quillwing"
runs="${QUILLWING_STARTUP_RUNS:-20}"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
data="$home/.local/share"
folder="$data/Quillwing"
mkdir -p "$folder" "$home/tmp"
printf 'color=off\nunits=us\n' > "$folder/prefs.txt"
: > "$folder/terms_accepted.txt"

run() {
  env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8 PATH="$PATH" \
    "$@" "$binary" <<< "exit" > /dev/null
}

# Milliseconds of wall time of each run (the median and the worst), the
# processor time of the median run's kind (user and system, which a busy
# machine inflates far less than wall time), and the largest resident size.
measure() {
  local label="$1" limit="$2" times=() cpus=() rss=0
  for _ in $(seq "$runs"); do
    local start end report kb cpu
    start=$(date +%s%N)
    report=$( { run /usr/bin/time -f '%M %U %S' ; } 2>&1 >/dev/null | tail -n 1)
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
    kb=${report%% *}
    cpu=$(awk '{printf "%d", ($2 + $3) * 1000}' <<< "$report")
    cpus+=("$cpu")
    (( kb > rss )) && rss=$kb
  done
  local sorted median worst cpuMedian verdict
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  median=${sorted[$(( ${#sorted[@]} / 2 ))]}
  worst=${sorted[$(( ${#sorted[@]} - 1 ))]}
  sorted=($(printf '%s\n' "${cpus[@]}" | sort -n))
  cpuMedian=${sorted[$(( ${#sorted[@]} / 2 ))]}
  verdict=$([ "$median" -le "$limit" ] && echo "within" || echo "OVER")
  printf '%-28s wall median %4d ms, worst %4d ms; processor %4d ms; max RSS %6d KiB (%s the %d ms target)\n' \
    "$label" "$median" "$worst" "$cpuMedian" "$rss" "$verdict" "$limit"
}

run  # the first start creates the database
measure "start-up, empty database" 50

{
  echo "BEGIN;"
  for i in $(seq 10000); do
    printf "INSERT INTO Stations VALUES('K%04d','','',36.4,-82.4,459,1506,'Field %d','TN','US','true','false');\n" "$i" "$i"
  done
  echo "COMMIT;"
} | sqlite3 "$folder/QWG_Data.sqlite"
measure "start-up, 10,000 stations" 100
