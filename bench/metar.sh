#!/usr/bin/env bash
# Whole process: "metar -d" of ten stations answered by the fake services
# (reports, forecasts and time zones). Measured as runs of whole processes:
# start-up and exit alone (the baseline), one "metar -d", and two in the same
# run. The first command's cost is the one run less the baseline; the second's
# is the two runs less the one, and must stay within 10 ms of processor time
# now that libcurl is loaded in the background after the first prompt. Also
# thirty quick lines against the baseline: the main loop must not wait after
# each line. Peak memory stays under 30 MB. A process that only loads and
# initialises libcurl is measured beside them.
# Usage: bench/metar.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
cd "$(dirname "$0")/.."
binary="$build/quillwing"
timer="$build/bench/quillwing_process_timer"
runs="${QUILLWING_METAR_RUNS:-20}"
stations="KTRI KATL KCLT KBOS KIAD KORD KDEN KSEA KMCI KPHL"

source bench/fakes.sh
mkdir -p "$folder" "$home/tmp"
printf 'color=off\nunits=us\n' > "$folder/prefs.txt"
: > "$folder/terms_accepted.txt"

"$fakes" --fixtures "" --routes bench/metar/routes.txt > "$home/root.txt" 2>/dev/null &
fakesPid=$!
for _ in $(seq 100); do [ -s "$home/root.txt" ] && break; sleep 0.05; done
root="$(head -n 1 "$home/root.txt")"

printf 'metar -d %s\nexit\n' "$stations" > "$home/metar.txt"
printf 'metar -d %s\nmetar -d %s\nexit\n' "$stations" "$stations" > "$home/metar-twice.txt"
echo "exit" > "$home/exit.txt"
for _ in $(seq 30); do echo "about -v"; done > "$home/thirty.txt"
echo "exit" >> "$home/thirty.txt"
run() {
  env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8 \
    QUILLWING_SERVICE_ROOT="$root" QUILLWING_NOW=2025-11-09T15:40:00Z "$@"
}

# The first run creates the database; every run checks that the reports came.
output="$(run "$binary" < "$home/metar.txt")"
if [ "$(grep -c "Observed:" <<< "$output")" -ne 10 ]; then
  echo "metar -d did not show the ten reports:" >&2
  echo "$output" >&2
  exit 1
fi

# Median wall time, processor time (user + system) and peak resident size of
# the runs of one input, from the kernel's accounting of each run.
measure() {
  local wall worst cpu rss
  read -r wall worst cpu rss < <(run "$timer" "$runs" "$1" "$binary")
  echo "$wall $cpu $rss"
}

read -r exitWall exitCpu exitRss < <(measure "$home/exit.txt")
read -r oneWall oneCpu oneRss < <(measure "$home/metar.txt")
read -r twoWall twoCpu twoRss < <(measure "$home/metar-twice.txt")
read -r thirtyWall thirtyCpu _ < <(measure "$home/thirty.txt")
read -r _ _ curlCpu _ < <("$timer" "$runs" /dev/null "$build/bench/quillwing_curl_load_reference")

printf '%-34s processor median %5.1f ms; wall median %6.1f ms; max RSS %6d KiB (baseline)\n' \
  "start-up and exit alone" "$exitCpu" "$exitWall" "$exitRss"
awk -v one="$oneCpu" -v base="$exitCpu" -v two="$twoCpu" -v rss="$twoRss" 'BEGIN {
  first = one - base; second = two - one
  printf "%-34s processor %5.1f ms beyond the baseline\n", "first metar -d, ten stations", first
  printf "%-34s processor %5.1f ms beyond the first (%s 10 ms); %.2f of the first\n", \
    "second metar -d in the same run", second, (second <= 10) ? "within" : "OVER", (first > 0) ? second / first : 0
  printf "%-34s max RSS %6d KiB (%s 30 MB)\n", "both in one run", rss, (rss <= 30720) ? "within" : "OVER"
}'
awk -v lines="$thirtyWall" -v base="$exitWall" 'BEGIN {
  printf "%-34s wall median %6.1f ms against %6.1f ms alone: %.1f ms a line\n", "thirty quick lines", lines, base, (lines - base) / 30
}'
printf '%-34s processor median %5.1f ms (the load now done while the prompt waits)\n' \
  "a process loading libcurl" "$curlCpu"
