#!/usr/bin/env bash
# Whole process: importing a station list of 50,000 stations ("airportdata
# --loadall --yes"), measured beside start-up and exit alone (the baseline).
# Target: peak memory under 30 MB; the list is read as a stream, so it no
# longer grows with the list (a whole document tree took 167 MB).
# Usage: bench/stations.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
pairCount="${QUILLWING_STATIONS_PAIRS:-5}"
count="${QUILLWING_STATIONS_COUNT:-50000}"

source bench/home.sh

# A list shaped like the service's, every station in the United States.
awk -v n="$count" 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response version=\"1.0\"><data>"
  for (i = 0; i < n; i++)
    printf "<Station><station_id>K%05d</station_id><iata_id>Q%02d</iata_id><faa_id>F%03d</faa_id>" \
      "<latitude>%.3f</latitude><longitude>%.3f</longitude><elevation_m>456.0</elevation_m>" \
      "<site>Field number %d</site><state>TN</state><country>US</country>" \
      "<site_type><METAR/><TAF/></site_type></Station>\n", i, i % 100, i % 1000, 25 + (i % 2400) / 100.0, -125 + (i % 5800) / 100.0, i
  print "</data></response>"
}' > "$folder/stationList.xml"

printf 'airportdata --loadall --yes\nexit\n' > "$home/import.txt"
pairs "$home/exit.txt" "$binary" -- "$home/import.txt" "$binary"
printf '%-34s wall median %7.1f ms; processor %7.1f ms beyond start-up and exit alone%s; max RSS %6d KiB (%s 30 MB)\n' \
  "import of $count stations" "$wall" "$cpuBeyond" "$(belowBaseline "$cpuBeyond")" "$rss" "$(atMost "$rss" 30720)"
