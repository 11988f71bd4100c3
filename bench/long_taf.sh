#!/usr/bin/env bash
# Whole process: "taf" and "metar -d" answered with TAF answers near the 10 MB
# cap, from starting quillwing to its exit: 9.4 MB of real forecasts of 96
# stations (the eleven forecasts of KPHL of one day, each copy named for the
# next station; the JSON twin for the summary), shown by every taf view, and
# compared by metar -d with 10 MB of real reports of the same 96 stations;
# and two answers whose forecasts are kept at a cost beyond their length: the
# real forecast of KTRI with 9.2 MB of temporary groups, naming 20 stations
# (KQ01 to KQ20), compared by metar -d with KTRI's report for each, and 20
# copies of that forecast, 105 KB in all, whose raw texts end in an entity
# standing for 9.2 MB (two nested entities). Target: at most 100 MB peak memory and a few seconds each. The same command
# on an ordinary answer is measured beside them as the baseline, and the ratio
# to it is reported.
# Usage: bench/long_taf.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
runs="${QUILLWING_HOSTILE_RUNS:-3}"

source bench/fakes.sh
source bench/long_answers.sh

# Zulu times: the local times of thousands of periods would each be looked up
# on the network, which measures the fake services rather than the reading.
printf 'time=zulu\n' >> "$folder/prefs.txt"

fixtures=tests/fixtures/services/aviationweather.gov/api/data
kphl=tests/fixtures/taf/KPHL_TAF_XML.xml
kiad=tests/fixtures/reports/KIAD_METAR_History.xml
longAnswer=$(((94 << 20) / 10))
stations="$(awk 'BEGIN { for (s = 0; s < 96; s++) printf "%sKA%c%c", (s ? "," : ""), 65 + int(s / 26) % 26, 65 + s % 26 }')"

elementsForStations "$kphl" TAF KPHL 40000 96 > "$home/ordinary.xml"
elementsForStations "$kphl" TAF KPHL "$longAnswer" 96 > "$home/stations.xml"
recordsForStations "$fixtures/taf?format=json&ids=KORD,KBOS,KMCI" KORD 6000 96 > "$home/ordinary.json"
recordsForStations "$fixtures/taf?format=json&ids=KORD,KBOS,KMCI" KORD "$longAnswer" 96 > "$home/stations.json"
# For metar -d: KIAD's reports for the 96 stations, beside KPHL's forecasts
# moved onto their days (2019-10-25 to 28 onto 2020-03-30 to 04-02), so that
# each report is compared with a forecast.
redated() { sed -e 's/2019-10-25/2020-03-30/g' -e 's/2019-10-26/2020-03-31/g' -e 's/2019-10-27/2020-04-01/g' -e 's/2019-10-28/2020-04-02/g'; }
elementsForStations "$kphl" TAF KPHL 200000 96 | redated > "$home/some-forecasts.xml"
elementsForStations "$kiad" METAR KIAD 200000 96 > "$home/some-forecasts.xml.metar"
redated < "$home/stations.xml" > "$home/forecasts.xml"
# The same metar -d three times in one run ("\n" ends a command line).
threeTimes="metar -d ${stations//,/ }\\nmetar -d ${stations//,/ }\\nmetar -d ${stations//,/ }"
elementsForStations "$kiad" METAR KIAD 10000000 96 > "$home/forecasts.xml.metar"

ktri="$fixtures/taf?format=xml&ids=KTRI"
kqStations="$(awk 'BEGIN { for (s = 1; s <= 20; s++) printf "%sKQ%02d", (s > 1 ? "," : ""), s }')"
kqElements="$(for s in ${kqStations//,/ }; do printf '<station_id>%s</station_id>' "$s"; done)"
# KTRI's forecast with these groups after its raw text's last, and these
# declarations before its root.
ktriForecast() {
  local answer groups
  answer="$(< "$ktri")"
  groups="$(repeated "$2" "$3")"
  # Quoted, so that an "&" of the entities stands for itself and not for what matched.
  answer="${answer/<response /"$1<response "}"
  printf '%s\n' "${answer/ SKC<\/raw_text>/" SKC$groups</raw_text>"}"
}
# Its TAF element naming the 20 stations, and KTRI's report for each of them.
namingKq() { sed "s|<station_id>KTRI</station_id>|$kqElements|"; }
kqReports() {
  local answer report
  answer="$(tr -d '\r' < "$fixtures/metar?format=xml&hours=0&ids=KTRI&taf=true")"
  report="$(awk '/<METAR>/ { on = 1 } on { print } /<\/METAR>/ { on = 0 }' <<< "$answer")"
  printf '%s\n' "${answer%%<METAR>*}"
  for s in ${kqStations//,/ }; do printf '%s\n' "${report//KTRI/$s}"; done
  printf '%s\n' "${answer##*</METAR>}"
}
ktriForecast "" 0 "" | namingKq > "$home/kq-ordinary.xml"
ktriForecast "" 400000 " TEMPO 0912/1012 BKN020" | namingKq > "$home/kq-long.xml"
kqReports > "$home/kq-ordinary.xml.metar"
cp "$home/kq-ordinary.xml.metar" "$home/kq-long.xml.metar"
cp "$ktri" "$home/ktri.xml"
# 20 copies of the TAF element, each ending in the entity b: 100 times a,
# itself 4,000 temporary groups.
entityA="$(repeated 4000 " TEMPO 0912/1012 BKN020")"
ktriForecast "<!DOCTYPE response [<!ENTITY a \"$entityA\"><!ENTITY b \"$(repeated 100 '&a;')\">]>"$'\n' 1 " &b;" |
  awk '/<TAF>/ { on = 1 } on { taf = taf $0 "\n"; if (/<\/TAF>/) { for (i = 0; i < 20; i++) printf "%s", taf; on = 0; taf = "" }; next } { print }' \
  > "$home/entities.xml"

# Starts the fake services answering the taf requests with one file, and the
# metar requests of the 96 and of the 20 stations with its companion (the
# file's name and ".metar").
answerWith() {
  {
    printf 'https://aviationweather.gov/api/data/taf?ids=KAAA&format=xml 200 file=%s\n' "$home/$1"
    printf 'https://aviationweather.gov/api/data/taf?ids=KTRI&format=xml 200 file=%s\n' "$home/$1"
    printf 'https://aviationweather.gov/api/data/taf?format=json&ids=KAAA,KAAB 200 file=%s\n' "$home/$1"
    printf 'https://aviationweather.gov/api/data/taf?ids=%s&format=xml 200 file=%s\n' "$stations" "$home/$1"
    printf 'https://aviationweather.gov/api/data/taf?ids=%s&format=xml 200 file=%s\n' "$kqStations" "$home/$1"
    if [ -f "$home/$1.metar" ]; then
      printf 'https://aviationweather.gov/api/data/metar?ids=%s&format=xml&taf=true&hours=0 200 file=%s\n' \
        "$stations" "$home/$1.metar"
      printf 'https://aviationweather.gov/api/data/metar?ids=%s&format=xml&taf=true&hours=0 200 file=%s\n' \
        "$kqStations" "$home/$1.metar"
    fi
  } > "$home/routes.txt"
  startFakes "$home/routes.txt"
}

measureBesideBaselines \
  "ordinary.xml|taf KAAA|KAAA 262320Z|stations.xml|KADR 262320Z|KPHL's forecasts, taf|9.4 MB, 96 stations, taf" \
  "ordinary.xml|taf -d KAAA|KAAA|stations.xml|KADR|KPHL's forecasts, taf -d|9.4 MB, 96 stations, taf -d" \
  "ordinary.xml|taf -x KAAA|<station_id>KAAA|stations.xml|<station_id>KADR|KPHL's forecasts, taf -x|9.4 MB, 96 stations, taf -x" \
  "ordinary.json|taf --summary KAAA KAAB|KAAA|stations.json|KAAB|3 forecasts, taf --summary|9.4 MB JSON, 96 stations, --summary" \
  "some-forecasts.xml|metar -d ${stations//,/ }|TAF:|forecasts.xml|TAF:|96 stations, metar -d|10 + 9.4 MB, 96 stations, metar -d" \
  "some-forecasts.xml|$threeTimes|TAF:|forecasts.xml|TAF:|96 stations, metar -d 3 times|10 + 9.4 MB, metar -d 3 times in one run" \
  "kq-ordinary.xml|metar -d ${kqStations//,/ }|TAF:|kq-long.xml|TAF:|one forecast of 20 stations, metar -d|9.2 MB naming 20 stations, metar -d" \
  "ktri.xml|taf KTRI|KTRI 091123Z|entities.xml|KTRI 091123Z|KTRI's forecast, taf|20 entities of 9.2 MB, taf" \
  "ktri.xml|taf -d KTRI|KTRI|entities.xml|KTRI|KTRI's forecast, taf -d|20 entities of 9.2 MB, taf -d"
