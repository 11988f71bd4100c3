#!/usr/bin/env bash
# Whole process: "metar -d" of ten stations answered by the fake services
# (reports, forecasts and time zones), from starting quillwing to its exit.
# Targets: at most 30 ms of CPU time (user + system) and 30 MB peak memory.
# The start-up and exit alone are measured the same way beside it, so that a
# slow or loaded machine shows as both figures growing together, and so is a
# process that only loads and initialises libcurl.
# Usage: bench/metar.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
cd "$(dirname "$0")/.."
binary="$build/quillwing"
timer="$build/bench/quillwing_process_timer"
runs="${QUILLWING_METAR_RUNS:-20}"
stations="KTRI KATL KCLT KBOS KIAD KORD KDEN KSEA KMCI KPHL"

# The standalone fake services come with a test build; make one beside the
# benchmark build when none is at hand.
fakes=""
for candidate in "$build/tests/quillwing_fakes" build-test/tests/quillwing_fakes build-bench-fakes/tests/quillwing_fakes; do
  if [ -x "$candidate" ]; then fakes="$candidate"; break; fi
done
if [ -z "$fakes" ]; then
  cmake -S . -B build-bench-fakes -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLWING_TESTS=ON >/dev/null
  cmake --build build-bench-fakes --target quillwing_fakes >/dev/null
  fakes=build-bench-fakes/tests/quillwing_fakes
fi

home="$(mktemp -d)"
fakesPid=""
cleanup() {
  [ -n "$fakesPid" ] && kill "$fakesPid" 2>/dev/null && wait "$fakesPid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
data="$home/.local/share"
folder="$data/Quillwing"
mkdir -p "$folder" "$home/tmp"
printf 'color=off\nunits=us\n' > "$folder/prefs.txt"
: > "$folder/terms_accepted.txt"

"$fakes" --fixtures "" --routes bench/metar/routes.txt > "$home/root.txt" 2>/dev/null &
fakesPid=$!
for _ in $(seq 100); do [ -s "$home/root.txt" ] && break; sleep 0.05; done
root="$(head -n 1 "$home/root.txt")"

printf 'metar -d %s\nexit\n' "$stations" > "$home/metar.txt"
echo "exit" > "$home/exit.txt"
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

# Median processor time (user + system) and peak resident size of the runs of
# one input, from the kernel's accounting of each run.
measure() {
  local label="$1" input="$2" wall worst cpu rss cpuVerdict memoryVerdict
  read -r wall worst cpu rss < <(run "$timer" "$runs" "$input" "$binary")
  cpuVerdict=$(awk -v c="$cpu" 'BEGIN {print (c <= 30) ? "within" : "OVER"}')
  memoryVerdict=$([ "$rss" -le 30720 ] && echo "within" || echo "OVER")
  printf '%-28s processor median %5.1f ms (%s 30 ms); wall median %6.1f ms; max RSS %6d KiB (%s 30 MB)\n' \
    "$label" "$cpu" "$cpuVerdict" "$wall" "$rss" "$memoryVerdict"
}

measure "metar -d, ten stations" "$home/metar.txt"
measure "start-up and exit alone" "$home/exit.txt"
read -r _ _ cpu _ < <("$timer" "$runs" /dev/null "$build/bench/quillwing_curl_load_reference")
printf '%-28s processor median %5.1f ms (the part of any on-line command that no code of ours can save)\n' \
  "a process loading libcurl" "$cpu"
