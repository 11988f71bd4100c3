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

kq01Forecasts
longForecast 5 262000 ' BKN020' > "$home/five.xml"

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
