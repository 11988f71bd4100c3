# Shared by the benchmarks of answers near the 10 MB cap (long_metar.sh,
# long_taf.sh, long_export.sh, long_append.sh, long_pdf.sh), sourced once
# setup.sh and fakes.sh are: real answers made long, and the line of a
# measured command beside its baseline.

# Text written count times.
#   repeated COUNT TEXT
repeated() { awk -v n="$1" -v s="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", s }'; }

# The XML answer in FILE with everything from its first ELEMENT to the end of
# its last repeated to about BYTES, copy n for station n modulo STATIONS
# (KAAA, KAAB, ...), NAME replaced by it in the raw texts and station
# elements alike.
#   elementsForStations FILE ELEMENT NAME BYTES STATIONS
elementsForStations() {
  tr -d '\r' < "$1" | awk -v element="$2" -v name="$3" -v bytes="$4" -v stations="$5" '
    { text = text $0 "\n" }
    END {
      starts = "<" element ">"; ends = "</" element ">"
      first = index(text, starts); last = 0
      for (i = first; (j = index(substr(text, i), ends)) > 0; i += j) last = i + j - 1
      last += length(ends) - 1
      head = substr(text, 1, first - 1); elements = substr(text, first, last - first + 1); tail = substr(text, last + 1)
      printf "%s", head
      for (n = 0; written + length(elements) < bytes; n++) {
        s = n % stations
        copy = elements; gsub(name, "KA" sprintf("%c%c", 65 + int(s / 26) % 26, 65 + s % 26), copy)
        printf "%s", copy; written += length(copy)
      }
      printf "%s", tail
    }'
}

# The records of the JSON array answer in FILE repeated to about BYTES, each
# copy's NAME replaced by the next of STATIONS stations.
#   recordsForStations FILE NAME BYTES STATIONS
recordsForStations() {
  local records
  records="$(sed -e 's/^\[//' -e 's/\]$//' < "$1")"
  awk -v name="$2" -v bytes="$3" -v stations="$4" -v records="$records" 'BEGIN {
    printf "["
    for (n = 0; written + length(records) < bytes; n++) {
      s = n % stations
      copy = records; gsub(name, "KA" sprintf("%c%c", 65 + int(s / 26) % 26, 65 + s % 26), copy)
      printf "%s%s", (n > 0 ? "," : ""), copy; written += length(copy) + 1
    }
    printf "]"
  }'
}

# The line of a measured command: wall median, peak and its verdict, and the ratio to the baseline's peak.
#   report LABEL WALL RSS BASELINE
report() {
  local label="$1" wall="$2" rss="$3" baseline="$4" verdict ratio
  verdict=$([ "$rss" -le 102400 ] && echo "within" || echo "OVER")
  ratio=$(awk -v a="$rss" -v b="$baseline" 'BEGIN {printf "%.2f", a / b}')
  printf '%-44s %8s ms  max RSS %7d KiB (%s 100 MB), %s x the baseline\n' "$label" "$wall" "$rss" "$verdict" "$ratio"
}

# Measures each case, "BASE|COMMAND|BASE_EXPECTED|ANSWER|EXPECTED|BASE_LABEL|LABEL":
# the command on the ordinary answer BASE (the baseline), then on ANSWER.
measureBesideBaselines() {
  local case base command baseExpected answer expected baseLabel label baseWall baseline wall rss
  for case in "$@"; do
    IFS='|' read -r base command baseExpected answer expected baseLabel label <<< "$case"
    read -r baseWall baseline < <(measureAnswer "$base" "$command" "$baseExpected")
    printf '%-44s %8s ms  max RSS %7d KiB (baseline)\n' "$baseLabel" "$baseWall" "$baseline"
    read -r wall rss < <(measureAnswer "$answer" "$command" "$expected")
    report "$label" "$wall" "$rss" "$baseline"
  done
}

# The TAF answer of COUNT forecasts of KQ01, each the real forecast of KTRI
# with the TEXT (a group and the blank before it) so many times in its raw text.
#   longForecast COUNT TIMES TEXT
longForecast() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<response version="1.2"><data num_results="%s">' "$1"
  for _ in $(seq "$1"); do
    printf '<TAF><raw_text>TAF KQ01 091123Z 0912/1012 27006KT P6SM'
    repeated "$2" "$3"
    printf '</raw_text><station_id>KQ01</station_id><issue_time>2025-11-09T11:23:00Z</issue_time>'
    printf '<valid_time_from>2025-11-09T12:00:00Z</valid_time_from><valid_time_to>2025-11-10T12:00:00Z</valid_time_to>'
    printf '<forecast><fcst_time_from>2025-11-09T12:00:00Z</fcst_time_from><fcst_time_to>2025-11-10T12:00:00Z</fcst_time_to>'
    printf '<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt><visibility_statute_mi>6+</visibility_statute_mi>'
    printf '<sky_condition sky_cover="BKN" cloud_base_ft_agl="2000"/></forecast></TAF>'
  done
  printf '</data></response>\n'
}

# What the benchmarks of a long forecast of KQ01 start from: zulu times, as
# the other benchmarks of long answers have them; the ordinary forecast
# (ordinary.xml, the baselines' answer) and the one whose raw text is 9.2 MB
# (long.xml) in the temporary home; and answerWith, which starts the fake
# services answering the taf request of KQ01 with the file of that name there.
kq01Forecasts() {
  printf 'time=zulu\n' >> "$folder/prefs.txt"
  longForecast 1 1 ' BKN020' > "$home/ordinary.xml"
  longForecast 1 1310000 ' BKN020' > "$home/long.xml"
  answerWith() {
    printf 'https://aviationweather.gov/api/data/taf?ids=KQ01&format=xml 200 file=%s\n' "$home/$1" > "$home/routes.txt"
    startFakes "$home/routes.txt"
  }
}
