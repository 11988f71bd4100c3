#!/usr/bin/env bash
# Whole process: export of answers near the 10 MB cap, from starting
# quillwing to its exit: taf of one forecast whose raw text is 9.2 MB
# ("BKN020" 1.3 million times after the real forecast of KTRI), and of five
# forecasts of 1.8 MB each, saved as text and as a PDF by export, and as a
# PDF by a dataset run. Target: at most 100 MB peak memory. The same command
# on the ordinary forecast is measured beside them as the baseline, and the
# ratio to it is reported; the plain taf of the long forecast shows what the
# reading alone takes.
# Usage: bench/long_export.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
runs="${QUILLWING_HOSTILE_RUNS:-3}"

source bench/fakes.sh
source bench/long_answers.sh

# Zulu times, as the other benchmarks of long answers have them.
printf 'time=zulu\n' >> "$folder/prefs.txt"

# One TAF element of KQ01: the real forecast of KTRI with the sky group so
# many times in its raw text.
forecast() {
  printf '<TAF><raw_text>TAF KQ01 091123Z 0912/1012 27006KT P6SM'
  repeated "$1" ' BKN020'
  printf '</raw_text><station_id>KQ01</station_id><issue_time>2025-11-09T11:23:00Z</issue_time>'
  printf '<valid_time_from>2025-11-09T12:00:00Z</valid_time_from><valid_time_to>2025-11-10T12:00:00Z</valid_time_to>'
  printf '<forecast><fcst_time_from>2025-11-09T12:00:00Z</fcst_time_from><fcst_time_to>2025-11-10T12:00:00Z</fcst_time_to>'
  printf '<wind_dir_degrees>270</wind_dir_degrees><wind_speed_kt>6</wind_speed_kt><visibility_statute_mi>6+</visibility_statute_mi>'
  printf '<sky_condition sky_cover="BKN" cloud_base_ft_agl="2000"/></forecast></TAF>'
}
# The answer of COUNT forecasts of GROUPS sky groups each.
answer() {
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<response version="1.2"><data num_results="%s">' "$1"
  for _ in $(seq "$1"); do forecast "$2"; done
  printf '</data></response>\n'
}
answer 1 1 > "$home/ordinary.xml"
answer 1 1310000 > "$home/long.xml"
answer 5 262000 > "$home/five.xml"

# Starts the fake services answering the taf request of KQ01 with one file.
answerWith() {
  printf 'https://aviationweather.gov/api/data/taf?ids=KQ01&format=xml 200 file=%s\n' "$home/$1" > "$home/routes.txt"
  startFakes "$home/routes.txt"
}

# The dataset whose run saves the forecast as a PDF.
printf 'dataset add longtaf "taf KQ01"\nexit\n' > "$home/add.txt"
answerWith ordinary.xml
runAtFakes "$binary" < "$home/add.txt" > /dev/null

text="export --yes -o $home/forecast.txt taf KQ01"
pdf="export --pdf --yes -o $home/forecast.pdf taf KQ01"
dataset="dataset run longtaf --pdf --yes -o $home/dataset.pdf"
measureBesideBaselines \
  "ordinary.xml|taf KQ01|KQ01 091123Z|long.xml|BKN020 BKN020|ordinary forecast, taf|raw text of 9.2 MB, taf" \
  "ordinary.xml|$text|Saved to|long.xml|Saved to|ordinary forecast, export|raw text of 9.2 MB, export" \
  "ordinary.xml|$pdf|Saved to|long.xml|Saved to|ordinary forecast, export --pdf|raw text of 9.2 MB, export --pdf" \
  "ordinary.xml|$text|Saved to|five.xml|Saved to|ordinary forecast, export|5 x 1.8 MB, export" \
  "ordinary.xml|$pdf|Saved to|five.xml|Saved to|ordinary forecast, export --pdf|5 x 1.8 MB, export --pdf" \
  "ordinary.xml|$dataset|Saved to|long.xml|Saved to|ordinary forecast, dataset run --pdf|raw text of 9.2 MB, dataset run --pdf"
