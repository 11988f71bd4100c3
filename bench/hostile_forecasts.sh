#!/usr/bin/env bash
# Whole process: "taf" answered by a hostile forecast service, from starting
# quillwing to its exit, for the answer shapes that cost the most memory for
# their length within the 10 MB cap: a great many periods (JSON and XML), a
# great many tiny elements, and real forecasts of 5 MB (bench/long_taf.sh
# takes them to the cap).
# Target: at most 100 MB peak memory and a few seconds each. The same command
# on the ordinary KTRI forecast is measured beside them as the baseline, and
# the ratio to it is reported.
# Usage: bench/hostile_forecasts.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
runs="${QUILLWING_HOSTILE_RUNS:-3}"

source bench/fakes.sh

# Text written count times.
repeated() { awk -v n="$1" -v s="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", s }'; }

tafHead='<response><data><TAF><raw_text>TAF KTRI 091123Z 0912/1012 27006KT P6SM SKC</raw_text><station_id>KTRI</station_id>'
tafTail='</TAF></data></response>'
jsonHead='[{"icaoId":"KTRI","issueTime":"2025-11-09T11:23:00.000Z","validTimeFrom":1762686000,"validTimeTo":1762772400,"fcsts":[{"timeFrom":1762686000,"timeTo":1762772400,"wdir":270,"wspd":6,"visib":"6+","clouds":[{"cover":"SKC"}]}'
fixtures=tests/fixtures/services/aviationweather.gov/api/data
cp "$fixtures/taf?format=xml&ids=KTRI" "$home/ordinary.xml"
{ printf '%s' "$jsonHead"; repeated 120000 ',{"fcstChange":"TEMPO"},{"fcstChange":"FM"}'; printf ']}]'; } > "$home/periods.json"
{ printf '%s' "$jsonHead"; repeated 599000 ',{}'; printf ']}]'; } > "$home/empty-periods.json"
{ printf '%s' "$tafHead"; repeated 75000 '<forecast><change_indicator>TEMPO</change_indicator></forecast><forecast><change_indicator>FM</change_indicator></forecast>'; printf '%s' "$tafTail"; } > "$home/periods.xml"
{ printf '%s' "$tafHead"; repeated 1000 '<forecast><wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt></forecast>'; printf '%s' "$tafTail"; } > "$home/most-periods.xml"
{ printf '%s' "$tafHead"; repeated 2400000 '<a/>'; printf '%s' "$tafTail"; } > "$home/tiny.xml"
# The KTRI forecast repeated to about 5 MB.
forecast="$(tr -d '\n' < "$home/ordinary.xml" | sed -e 's|.*\(<TAF>.*</TAF>\).*|\1|')"
{ printf '<response><data>'; repeated 6500 "$forecast"; printf '</data></response>'; } > "$home/real.xml"

# Starts the fake services answering the taf requests with one file.
answerWith() {
  printf 'https://aviationweather.gov/api/data/taf?ids=KTRI&format=xml 200 file=%s\n' "$1" > "$home/routes.txt"
  printf 'https://aviationweather.gov/api/data/taf?format=json&ids=KTRI 200 file=%s\n' "$1" >> "$home/routes.txt"
  startFakes "$home/routes.txt"
}

read -r baseWall baseline < <(measureAnswer ordinary.xml "taf -d KTRI" "KTRI")
printf '%-44s %8s ms  max RSS %7d KiB\n' "ordinary forecast, taf -d (baseline)" "$baseWall" "$baseline"
tooLarge="too large to be read"
for case in \
  "periods.json|taf --summary KTRI|$tooLarge|240,000 periods, JSON, taf --summary" \
  "empty-periods.json|taf --summary KTRI|$tooLarge|599,000 empty periods, JSON, taf --summary" \
  "periods.xml|taf -d KTRI|$tooLarge|150,000 periods, XML, taf -d" \
  "most-periods.xml|taf -d KTRI|Winds|1,000 periods (the most read), taf -d" \
  "tiny.xml|taf KTRI|$tooLarge|2.4 million tiny elements, taf" \
  "real.xml|taf KTRI|TAF KTRI|real forecasts, 5 MB, taf"; do
  IFS='|' read -r answer command expected label <<< "$case"
  read -r wall rss < <(measureAnswer "$answer" "$command" "$expected")
  verdict=$([ "$rss" -le 102400 ] && echo "within" || echo "OVER")
  ratio=$(awk -v a="$rss" -v b="$baseline" 'BEGIN {printf "%.2f", a / b}')
  printf '%-44s %8s ms  max RSS %7d KiB (%s 100 MB), %s x the baseline\n' "$label" "$wall" "$rss" "$verdict" "$ratio"
done
