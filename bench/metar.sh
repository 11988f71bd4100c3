#!/usr/bin/env bash
# Whole process: "metar -d" of ten stations answered by the fake services
# (reports, forecasts and time zones), measured as paired runs of whole
# processes: one "metar -d" beside start-up and exit alone, and two in the
# same run beside one. The second command's cost must stay within 10 ms of
# processor time, now that libcurl is loaded in the background after the
# first prompt. Thirty quick lines beside start-up and exit alone: the main
# loop must not wait after each line (within 1 ms a line in three pairs of
# four). Peak memory stays
# under 30 MB. A process that only loads and initialises libcurl is measured
# beside them.
# Usage: bench/metar.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
pairCount="${QUILLWING_METAR_PAIRS:-20}"
stations="KTRI KATL KCLT KBOS KIAD KORD KDEN KSEA KMCI KPHL"

source bench/fakes.sh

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

pairEnv=(env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8
  QUILLWING_SERVICE_ROOT="$root" QUILLWING_NOW=2025-11-09T15:40:00Z)

pairs "$home/exit.txt" "$binary" -- "$home/metar.txt" "$binary"
printf '%-34s processor %5.1f ms beyond start-up and exit alone%s; wall median %6.1f ms\n' \
  "first metar -d, ten stations" "$cpuBeyond" "$(belowBaseline "$cpuBeyond")" "$wall"
first="$cpuBeyond"
pairs "$home/metar.txt" "$binary" -- "$home/metar-twice.txt" "$binary"
printf '%-34s processor %5.1f ms beyond the first (%s 10 ms); %.2f of the first\n' \
  "second metar -d in the same run" "$cpuBeyond" "$(beyondBaseline "$cpuBeyond" 10)" \
  "$(awk -v s="$cpuBeyond" -v f="$first" 'BEGIN {printf "%.2f", (f > 0) ? s / f : 0}')"
printf '%-34s max RSS %6d KiB (%s 30 MB)\n' "both in one run" "$rss" "$(atMost "$rss" 30720)"
pairs "$home/exit.txt" "$binary" -- "$home/thirty.txt" "$binary"
# A loop that does not wait costs next to nothing a line, so the median often
# falls below zero by chance; the verdict takes the 75th percentile of the
# pairs, which a wait of even 1 ms a line would put above the limit.
perLine=$(awk -v d="$wallBeyondHigh" 'BEGIN {printf "%.2f", d / 30}')
printf '%-34s wall %.2f ms a line beyond start-up and exit alone in three pairs of four (%s 1 ms); median %.2f\n' \
  "thirty quick lines" "$perLine" "$(beyondBaseline "$perLine" 1)" \
  "$(awk -v d="$wallBeyond" 'BEGIN {printf "%.2f", d / 30}')"
read -r _ _ curlCpu _ < <("$timer" 10 /dev/null "$build/bench/quillwing_curl_load_reference")
printf '%-34s processor median %5.1f ms (the load done while the prompt waits)\n' \
  "a process loading libcurl" "$curlCpu"
