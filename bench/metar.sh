#!/usr/bin/env bash
# Whole process: "metar -d" of ten stations answered by the fake services
# (reports, forecasts and time zones), from starting quillwing to its exit.
# Targets: at most 30 ms of CPU time (user + system) and 30 MB peak memory.
# The start-up and exit alone are measured the same way beside it, so that a
# slow or loaded machine shows as both figures growing together.
# Usage: bench/metar.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
cd "$(dirname "$0")/.."
binary="$build/quillwing"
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

input="metar -d $stations
exit"
run() {
  env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8 PATH="$PATH" \
    QUILLWING_SERVICE_ROOT="$root" QUILLWING_NOW=2025-11-09T15:40:00Z \
    "$@" "$binary" <<< "$input"
}

# The first run creates the database; every run checks that the reports came.
output="$(run)"
if [ "$(grep -c "Observed:" <<< "$output")" -ne 10 ]; then
  echo "metar -d did not show the ten reports:" >&2
  echo "$output" >&2
  exit 1
fi

# Median CPU milliseconds and largest resident size of the runs of the input.
measure() {
  local label="$1" cpu=() rss=0
  for _ in $(seq "$runs"); do
    local report user system kb
    report="$( { run /usr/bin/time -v > /dev/null; } 2>&1)"
    user=$(awk -F': ' '/User time/ {print $2}' <<< "$report")
    system=$(awk -F': ' '/System time/ {print $2}' <<< "$report")
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' <<< "$report")
    cpu+=($(awk -v u="$user" -v s="$system" 'BEGIN {printf "%d", (u + s) * 1000 + 0.5}'))
    (( kb > rss )) && rss=$kb
  done
  local sorted median worst cpuVerdict memoryVerdict
  sorted=($(printf '%s\n' "${cpu[@]}" | sort -n))
  median=${sorted[$(( ${#sorted[@]} / 2 ))]}
  worst=${sorted[$(( ${#sorted[@]} - 1 ))]}
  cpuVerdict=$([ "$median" -le 30 ] && echo "within" || echo "OVER")
  memoryVerdict=$([ "$rss" -le 30720 ] && echo "within" || echo "OVER")
  printf '%-28s median %4d ms CPU  worst %4d ms  (%s 30 ms)  max RSS %6d KiB  (%s 30 MB)\n' \
    "$label" "$median" "$worst" "$cpuVerdict" "$rss" "$memoryVerdict"
}

measure "metar -d, ten stations"
input="exit"
measure "start-up and exit alone"
