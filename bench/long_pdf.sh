#!/usr/bin/env bash
# Whole process: PDFs of answers near the 10 MB cap, from starting quillwing
# to its exit: export --pdf of one forecast whose raw text is 9.2 MB ("BKN020"
# 1.31 million times after the real forecast of KTRI, about 1,000 pages) and
# of one whose raw text is 6 MB of wind groups ("18010G25KT" 545,000 times,
# each coloured in runs of its own), and a dataset run --pdf of 1, 3 and 6
# steps of the 9.2 MB forecast (from 2 steps on more pages than a PDF may
# have). Target: at most 100 MB peak memory. The same command on the ordinary
# forecast is measured beside each as its baseline, and the ratio to it is
# reported.
# Usage: bench/long_pdf.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
runs="${QUILLWING_HOSTILE_RUNS:-3}"

source bench/fakes.sh
source bench/long_answers.sh

kq01Forecasts
longForecast 1 545000 ' 18010G25KT' > "$home/winds.xml"

# The datasets of 1, 3 and 6 steps of the forecast.
answerWith ordinary.xml
for steps in 1 3 6; do
  printf 'dataset add steps%s%s\n' "$steps" "$(repeated "$steps" ' "taf KQ01"')"
done > "$home/add.txt"
printf 'exit\n' >> "$home/add.txt"
runAtFakes "$binary" < "$home/add.txt" > /dev/null

pdf="export --pdf --yes -o $home/forecast.pdf taf KQ01"
run() { echo "dataset run steps$1 --pdf --yes -o $home/dataset.pdf"; }
refused="a PDF may have, so it was not made"
measureBesideBaselines \
  "ordinary.xml|$pdf|Saved to|long.xml|Saved to|ordinary forecast, export --pdf|raw text of 9.2 MB, export --pdf" \
  "ordinary.xml|$pdf|Saved to|winds.xml|Saved to|ordinary forecast, export --pdf|6 MB of wind groups, export --pdf" \
  "ordinary.xml|$(run 1)|Saved to|long.xml|Saved to|ordinary, dataset run --pdf, 1 step|9.2 MB, dataset run --pdf, 1 step" \
  "ordinary.xml|$(run 3)|Saved to|long.xml|$refused|ordinary, dataset run --pdf, 3 steps|9.2 MB, dataset run --pdf, 3 steps" \
  "ordinary.xml|$(run 6)|Saved to|long.xml|$refused|ordinary, dataset run --pdf, 6 steps|9.2 MB, dataset run --pdf, 6 steps"
