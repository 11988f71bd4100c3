#!/usr/bin/env bash
# Whole process: "metar" answered with METAR answers near the 10 MB cap, from
# starting quillwing to its exit: 8 MB of real reports of 80 stations over 96
# hours (the hours of KIAD, each copy named for the next station; the JSON
# twin for the summary), one report whose raw text is 8.4 MB ("BKN020"
# 1.2 million times), one whose remarks are 7.3 MB (the remark groups of
# two real reports, of PAMY and PAKT, repeated to 1,050,000 groups), and one
# whose raw text has one group of 9,000,000 characters. Target:
# at most 100 MB peak memory and a few seconds each. The same command on an
# ordinary answer is measured beside them as the baseline, and the ratio to
# it is reported.
# Usage: bench/long_metar.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
runs="${QUILLWING_HOSTILE_RUNS:-3}"

source bench/fakes.sh
source bench/long_answers.sh

fixtures=tests/fixtures/services/aviationweather.gov/api/data
kiad=tests/fixtures/reports/KIAD_METAR_History.xml
cp "$kiad" "$home/ordinary.xml"
# The reports of KIAD repeated to 8 MB, copy n for station n modulo 80.
elementsForStations "$kiad" METAR KIAD $((8 << 20)) 80 > "$home/stations.xml"
# The JSON twin: the three latest reports of the fixture repeated to 8 MB,
# each copy for the next of 80 stations (about 860,000 values, more than
# JsonUtil::MaxValues: the summary holds only the reports it shows).
recordsForStations "$fixtures/metar?format=json&ids=KTRI,KATL,KBOS" KTRI $((8 << 20)) 80 > "$home/stations.json"
cp "$fixtures/metar?format=json&ids=KTRI,KATL,KBOS" "$home/ordinary.json"
# The latest report of KTRI with its raw text of megabytes, and of ordinary
# length: the sky group so many times, then the remark groups so many times.
longReport() {
  printf '<response version="1.2"><data><METAR><raw_text>KTRI 091453Z 00000KT 10SM'
  repeated "$1" ' BKN020'
  printf ' 11/04 A3020'
  if [ "${2:-0}" -gt 0 ]; then
    printf ' RMK'
    repeated "$2" ' AO2 SNE00B46 SLP177 P0000 T11721189 FZRANO AO2 SLP310 HARBOR WIND 14005KT T00220017'
  fi
  printf '</raw_text><station_id>KTRI</station_id><observation_time>2025-11-09T14:53:00Z</observation_time>'
  printf '<latitude>36.48</latitude><longitude>-82.41</longitude><temp_c>11.1</temp_c><dewpoint_c>3.9</dewpoint_c>'
  printf '<wind_dir_degrees>0</wind_dir_degrees><wind_speed_kt>0</wind_speed_kt><visibility_statute_mi>10+</visibility_statute_mi>'
  printf '<altim_in_hg>30.20</altim_in_hg><sky_condition sky_cover="BKN" cloud_base_ft_agl="2000"/>'
  printf '<flight_category>MVFR</flight_category><metar_type>METAR</metar_type><elevation_m>456.0</elevation_m></METAR></data></response>\n'
}
longReport 1 > "$home/short-raw.xml"
longReport 1200000 > "$home/long-raw.xml"
longReport 1 87500 > "$home/long-remarks.xml"
# One group of 9,000,000 characters in place of the sky groups.
short="$(< "$home/short-raw.xml")"
{ printf '%s ' "${short%% BKN020 *}"; repeated 9000000 B; printf '%s\n' "${short#* BKN020}"; } > "$home/long-group.xml"

# Starts the fake services answering every metar request, XML and JSON, with one file.
answerWith() {
  {
    printf 'https://aviationweather.gov/api/data/metar?ids=KIAD&format=xml&taf=true&hours=96 200 file=%s\n' "$home/$1"
    printf 'https://aviationweather.gov/api/data/metar?ids=KTRI&format=xml&taf=true&hours=0 200 file=%s\n' "$home/$1"
    printf 'https://aviationweather.gov/api/data/metar?format=json&ids=KADB 200 file=%s\n' "$home/$1"
  } > "$home/routes.txt"
  startFakes "$home/routes.txt"
}

measureBesideBaselines \
  "ordinary.xml|metar -h 96 KIAD|KIAD 010107Z|stations.xml|KADB 010107Z|KIAD's hours, metar -h 96|8 MB, 80 stations, metar -h 96" \
  "ordinary.xml|metar -d -h 96 KIAD|Latest observation|stations.xml|KADB|KIAD's hours, metar -d -h 96|8 MB, 80 stations, metar -d -h 96" \
  "short-raw.xml|metar KTRI|BKN020 11/04|long-raw.xml|BKN020 11/04|ordinary raw text, metar|raw text of 8.4 MB, metar" \
  "short-raw.xml|metar -d KTRI|MVFR|long-raw.xml|MVFR|ordinary raw text, metar -d|raw text of 8.4 MB, metar -d" \
  "short-raw.xml|metar KTRI|BKN020 11/04|long-remarks.xml|HARBOR WIND 14005KT T00220017$|ordinary raw text, metar|remarks of 7.3 MB, metar" \
  "short-raw.xml|metar -d KTRI|MVFR|long-remarks.xml|HARBOR WIND 14005KT$|ordinary raw text, metar -d|remarks of 7.3 MB, metar -d" \
  "short-raw.xml|metar KTRI|BKN020 11/04|long-group.xml|BBB 11/04|ordinary raw text, metar|a group of 9,000,000, metar" \
  "short-raw.xml|metar -d KTRI|MVFR|long-group.xml|MVFR|ordinary raw text, metar -d|a group of 9,000,000, metar -d" \
  "ordinary.json|metar --summary KADB|STATION|stations.json|KADB     VFR|3 reports, metar --summary|8 MB JSON, 80 stations, --summary"
