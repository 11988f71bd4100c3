#!/usr/bin/env bash
# Whole process: "taf" and "metar -d" answered with TAF answers near the 10 MB
# cap, from starting quillwing to its exit: 9.4 MB of real forecasts of 96
# stations (the eleven forecasts of KPHL of one day, each copy named for the
# next station; the JSON twin for the summary), shown by every taf view, and
# compared by metar -d with 10 MB of real reports of the same 96 stations.
# Target: at most 100 MB peak memory and a few seconds each. The same command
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

# Starts the fake services answering the taf requests with one file, and the
# metar request of the 96 stations with its companion (the file's name and ".metar").
answerWith() {
  {
    printf 'https://aviationweather.gov/api/data/taf?ids=KAAA&format=xml 200 file=%s\n' "$home/$1"
    printf 'https://aviationweather.gov/api/data/taf?format=json&ids=KAAA,KAAB 200 file=%s\n' "$home/$1"
    printf 'https://aviationweather.gov/api/data/taf?ids=%s&format=xml 200 file=%s\n' "$stations" "$home/$1"
    if [ -f "$home/$1.metar" ]; then
      printf 'https://aviationweather.gov/api/data/metar?ids=%s&format=xml&taf=true&hours=0 200 file=%s\n' \
        "$stations" "$home/$1.metar"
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
  "some-forecasts.xml|$threeTimes|TAF:|forecasts.xml|TAF:|96 stations, metar -d 3 times|10 + 9.4 MB, metar -d 3 times in one run"
