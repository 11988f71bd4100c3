#!/usr/bin/env bash
# Follows the README's demonstration as a newcomer would, in a fresh home: its
# commands are read from the README itself, so the test and the README cannot
# drift apart. The configure and build lines run against a scratch folder, the
# build a dry run (the suite itself runs from the build they make); the fake
# services and the program then run as written from the suite's build, with a
# distance placed before any station is loaded, the README's first steps, the
# line it gives for the route 'home', the manual's first examples (the metar and
# taf pages' examples, with the local times of the manual's stored outputs)
# and KTRI's facts and local time typed at the prompt, in the README's order. The
# clock is only what the README's line sets, so the reports and forecasts must
# read as on a live day: no age of days, nothing ahead of the clock, no
# forecast expired or not yet begun. A newcomer who types the time manual's
# example before loading any station gets both places' local times.
# Usage: readme-demonstration_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
readme="$source_dir/README.md"
scratch=$(mktemp -d)
trap 'kill %1 2>/dev/null || true; rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The first run of lines indented by INDENT blanks after the first line that matches MARK.
block_after() {
    awk -v mark="$1" -v indent="$2" '
        index($0, mark) { found = 1; next }
        found && substr($0, 1, indent) == sprintf("%" indent "s", "") && $0 !~ /^ *$/ {
            print substr($0, indent + 1); inside = 1; next }
        inside { exit }' "$readme"
}

mapfile -t demonstration < <(block_after "For a demonstration" 6)
[ ${#demonstration[@]} -eq 4 ] || fail "the demonstration should be four lines, found: ${demonstration[*]:-none}"
mapfile -t first_steps < <(block_after "before using them:" 4)
[ ${#first_steps[@]} -gt 0 ] || fail "no first steps found in the README"
stop=$(tr '\n' ' ' < "$readme" | grep -o 'Stop it with  *`[^`]*`' | sed 's/.*`\(.*\)`/\1/')
[ -n "$stop" ] || fail "the README does not say how to stop the fake services"
route=$(tr '\n' ' ' < "$readme" | grep -o '`route add home [^`]*`' | head -1 | tr -d '`')
[ -n "$route" ] || fail "the README does not give the line that makes the route 'home'"

# 1 and 2: configure and build, into a scratch folder.
configure=${demonstration[0]//build-test/$scratch/build}
build=${demonstration[1]//build-test/$scratch/build}
(cd "$source_dir" && eval "$configure") > "$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log" >&2; fail "configuring failed: ${demonstration[0]}"; }
(cd "$source_dir" && eval "$build -- -n") > "$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log" >&2; fail "the build does not know its targets: ${demonstration[1]}"; }

# 3: the fake services, from the suite's build; they print their address.
# Their request log goes to a file of the README's line, never to the
# terminal the program writes to; here into the scratch folder.
log=$(grep -o '2> *[^ &]*' <<< "${demonstration[2]}" | sed 's/^2> *//' || true)
[ -n "$log" ] || fail "the fake services' request log would land in the terminal: ${demonstration[2]}"
fakes=${demonstration[2]//build-test\//$build_dir/}
fakes=${fakes//"$log"/$scratch/requests.log}
eval "$fakes" > "$scratch/fakes.out" 2> "$scratch/fakes.log"
for _ in $(seq 100); do grep -q 'http://127.0.0.1:[0-9]' "$scratch/fakes.out" && break; sleep 0.1; done
port=$(grep -o 'http://127.0.0.1:[0-9]*' "$scratch/fakes.out" | head -1 | sed 's/.*://')
[ -n "$port" ] || fail "the fake services printed no address: $(cat "$scratch/fakes.out")"

# 4: the program, in a fresh home, with the README's first steps and the manual's first examples.
# Before any station is loaded, a station is placed through the weather
# service's airport answer, as the README says.
before="distance KTRI KATL"
# After the first steps, in the README's order: the route the manual's
# --route examples use, the manual's metar and taf examples (the first lines
# a newcomer types, so that no line before them keeps a time zone for their
# cells and a zone the fixtures lack shows), then the airport's facts in full,
# the weather station's, whose helpers are asked at the station's own
# position, and the local time at the loaded station list's position.
examples="$route"
examples+=$'\n'$(sed -n 's/^example: //p' "$source_dir/src/manual/pages/metar.txt" "$source_dir/src/manual/pages/taf.txt")
examples+=$'\ninfo KTRI\nairport KTRI --runways --all\nwx KTRI\nwx KTRI --sun\ntime KTRI'
{
    echo y
    echo "$before"
    printf '%s\n' "${first_steps[@]}"
    echo "$examples"
    echo exit
} > "$scratch/input.txt"
program=${demonstration[3]//build-test\//$build_dir/}
program=${program//PORT/$port}
# Runs the program as the README's line gives it, in a fresh home (the first
# argument), on the input file (the second), into the output file (the third).
run_program() {
    mkdir "$1"
    (cd "$source_dir" && env -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR -u QUILLWING_NOW HOME="$1" \
        TMPDIR="$scratch" bash -c "$program") < "$2" > "$3" 2>&1 ||
        { cat "$3" >&2; fail "the program ended with a failure"; }
}
run_program "$scratch/home" "$scratch/input.txt" "$scratch/output.txt"
# The time manual's example typed before any station is loaded places both
# airports through the weather service's airport answer and shows the local
# time at each; in a home of its own, so that no zone it keeps serves the
# examples above.
printf 'y\ntime KTRI KATL\nexit\n' > "$scratch/time-input.txt"
run_program "$scratch/time-home" "$scratch/time-input.txt" "$scratch/time-output.txt"
eval "$stop"
local_times=$(grep -c '^  Local time: 11-09 1[01]:[0-9][0-9] EST$' "$scratch/time-output.txt" || true)
[ "$local_times" -eq 2 ] ||
    fail "'time KTRI KATL' before loading shows $local_times local times: $(cat "$scratch/time-output.txt")"
grep -q '^GET /' "$scratch/requests.log" || fail "the fake services' requests are not in their log"
if grep -q 'GET /' "$scratch/fakes.out" "$scratch/fakes.log"; then fail "the fake services logged to the terminal"; fi

# What each command line printed: the text between one prompt and the next.
awk -v folder="$scratch" '
    { while (match($0, /^[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]Z \([^)]*\) > /)) {
          n++; $0 = substr($0, RSTART + RLENGTH) }
      if (n > 0) print > (folder "/answer." n) }' "$scratch/output.txt"

mapfile -t lines < <(echo "$before"; printf '%s\n' "${first_steps[@]}"; echo "$examples")
loaded="$scratch/answer.$((${#first_steps[@]} + 1))"
grep -q 'Importing station data: .* (100%)' "$loaded" || fail "the station list was not loaded: $(cat "$loaded")"
for i in "${!lines[@]}"; do
    [ "$i" -ge 1 ] && [ "$i" -le "${#first_steps[@]}" ] && continue
    answer="$scratch/answer.$((i + 1))"
    [ -s "$answer" ] || fail "'${lines[$i]}' printed nothing"
    if grep -E "not found in the station list|Could not locate|No stations|unexpected error|returned an error" "$answer"; then
        fail "'${lines[$i]}' was refused"
    fi
    if grep -E "[0-9]+ days [0-9]+ h|ahead of the computer's clock|EXPIRED|expired|not valid yet" "$answer"; then
        fail "'${lines[$i]}' does not read as on a live day"
    fi
    if grep -E "could not be (retrieved|downloaded|read|found)|time zone unknown" "$answer"; then
        fail "'${lines[$i]}' misses an answer of the fixtures"
    fi
    for station in $(echo "${lines[$i]}" | tr ' ,' '\n\n' | grep -E '^K[A-Z0-9]{3}$'); do
        grep -q "$station" "$answer" || fail "'${lines[$i]}' shows nothing of $station: $(cat "$answer")"
    done
done
for shown in "  Time zone        America/New_York" "    Class D: the surface up to 4,000 ft MSL" \
    "    Source: FAA (effective 2026-10-29" "  Latest METAR: VFR, observed" "    09/27  4,443 x 150 ft" \
    "FAA chart cycle 2611"; do
    grep -qF "$shown" "$scratch/output.txt" || fail "KTRI's facts lack '$shown'"
done
# Each line's own answer: what it must show.
shows() {
    local line=$1 pattern=$2 i
    for i in "${!lines[@]}"; do
        [ "${lines[$i]}" = "$line" ] || continue
        grep -qE "$pattern" "$scratch/answer.$((i + 1))" ||
            fail "'$line' lacks '$pattern': $(cat "$scratch/answer.$((i + 1))")"
        return
    done
    fail "'$line' was not typed"
}
shows "wx KTRI" '^  Airspace +Class D at the surface up to 4,000 ft MSL'
shows "wx KTRI --sun" '^  Time zone +America/New_York, now 11-09 1[01]:[0-9][0-9] EST'
shows "time KTRI" '^  Local time: 11-09 1[01]:[0-9][0-9] EST'
shows "$before" '^KTRI +KATL +197\.2 '
shows "$route" "^Route 'home' saved: KTRI > KCLT > KATL"
shows "metar --route home --summary" '^3 stations\.'
shows "taf --route home --summary" '^3 stations\.'
# The manual's metar and taf examples show the local times its stored outputs show.
with_local_times=0
for i in "${!lines[@]}"; do
    [[ "${lines[$i]}" =~ ^(metar|taf)\  ]] || continue
    stored=$(awk -v example="@@example ${lines[$i]}" '$0 == example { inside = 1; next } /^@@/ { inside = 0 } inside' \
        "$source_dir/src/manual/samples/${lines[$i]%% *}.txt" | grep -o '(local [^)]*)' || true)
    shown=$(grep -o '(local [^)]*)' "$scratch/answer.$((i + 1))" || true)
    [ "$shown" = "$stored" ] ||
        fail "'${lines[$i]}' shows the local times '${shown//$'\n'/ }' where the manual shows '${stored//$'\n'/ }'"
    if [ -n "$stored" ]; then with_local_times=$((with_local_times + 1)); fi
done
[ "$with_local_times" -gt 0 ] || fail "no stored output of the manual's metar and taf examples shows a local time"
echo "The README's demonstration ran as written; ${#lines[@]} command lines answered."
