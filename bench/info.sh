#!/usr/bin/env bash
# Whole process: "info KTRI" with everything it keeps already kept (the FAA
# lists of the cycle, the airspace answer, the time zone, the station list),
# so only the three data-service requests go out to the fake services.
# Target: at most 20 ms of processor time beyond start-up and the requests,
# that is "info KTRI" less the start-up and exit measured beside it.
# Usage: bench/info.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
seed="$build/bench/quillwing_seed_database"
pairCount="${QUILLWING_INFO_PAIRS:-20}"
cases=tests/e2e/cases/airport_examples

source bench/fakes.sh
mkdir -p "$folder" "$home/tmp"
cp "$cases"/home/.local/share/Quillwing/* "$folder/"
# The case's station list and time zones, and the airspace answer of its cell kept a day ago.
"$seed" "$folder/QWG_Data.sqlite" "$cases/database.sql"
sqlite3 "$folder/QWG_Data.sqlite" "INSERT INTO AirspaceCache VALUES('v2:36.48,-82.41', 'Class D at the surface up to 4,000 ft MSL  (TRI-CITIES CLASS D)
All the classes over this position, lowest first:
  Class D: the surface up to 4,000 ft MSL  (TRI-CITIES CLASS D)', 1794152280);"

"$fakes" --fixtures "" --routes bench/info/routes.txt > "$home/root.txt" 2>/dev/null &
fakesPid=$!
for _ in $(seq 100); do [ -s "$home/root.txt" ] && break; sleep 0.05; done
root="$(head -n 1 "$home/root.txt")"

printf 'info KTRI\nexit\n' > "$home/info.txt"
echo "exit" > "$home/exit.txt"
run() {
  env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8 \
    QUILLWING_SERVICE_ROOT="$root" QUILLWING_NOW=2026-11-09T15:38:00Z "$@"
}

output="$(run "$binary" < "$home/info.txt")"
if ! grep -q "Latest METAR: VFR" <<< "$output" || ! grep -q "GLADE SPRINGS RCAG" <<< "$output"; then
  echo "info KTRI did not show the whole report:" >&2
  echo "$output" >&2
  exit 1
fi

pairEnv=(env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8
  QUILLWING_SERVICE_ROOT="$root" QUILLWING_NOW=2026-11-09T15:38:00Z)
pairs "$home/exit.txt" "$binary" -- "$home/info.txt" "$binary"
printf '%-30s processor median %5.1f ms; max RSS %6d KiB\n' "info KTRI, kept data" "$cpu" "$rss"
printf '%-30s %5.1f ms (%s 20 ms); %.2fx start-up and exit alone (middle half %.2f-%.2f)\n' \
  "info KTRI beyond start-up" "$cpuBeyond" "$(beyondBaseline "$cpuBeyond" 20)" "$cpuRatio" "$cpuLow" "$cpuHigh"
