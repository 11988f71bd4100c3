#!/usr/bin/env bash
# Whole process: every saver of a dataset run of 3, 6, 12 and 24 steps of the
# forecast whose raw text is 9.2 MB ("BKN020" 1.31 million times after the
# real forecast of KTRI): dataset run -o, --export and --pdf, export -o F
# dataset run NAME (with and without --append), export --pdf dataset run NAME
# (past 1,500 pages from 2 steps on, so refused), and export --pdf of one
# forecast of 9.5 MB of wind groups ("18010G25KT" 863,000 times, about 1,050
# pages). Target: at most 100 MB peak memory whatever the number of steps. The
# same command on the ordinary forecast is measured beside each as its
# baseline, and the ratio to it is reported.
# Usage: bench/long_savers.sh BUILD_FOLDER [STEPS ...]
source "$(dirname "$0")/setup.sh"
runs="${QUILLWING_HOSTILE_RUNS:-1}"
shift
read -r -a stepCounts <<< "${*:-3 6 12 24}"

source bench/fakes.sh
source bench/long_answers.sh

kq01Forecasts
longForecast 1 863000 ' 18010G25KT' > "$home/winds.xml"

answerWith ordinary.xml
for steps in "${stepCounts[@]}"; do
  printf 'dataset add steps%s%s\n' "$steps" "$(repeated "$steps" ' "taf KQ01"')"
done > "$home/add.txt"
printf 'exit\n' >> "$home/add.txt"
runAtFakes "$binary" < "$home/add.txt" > /dev/null

refused="a PDF may have, so it was not made"
measureBesideBaselines \
  "ordinary.xml|export --pdf --yes -o $home/winds.pdf taf KQ01|Saved to|winds.xml|Saved to|ordinary forecast, export --pdf|9.5 MB of wind groups, export --pdf"
for n in "${stepCounts[@]}"; do
  out="$home/steps.txt"
  measureBesideBaselines \
    "ordinary.xml|dataset run steps$n --yes -o $out|Saved to|long.xml|Saved to|ordinary, $n steps, dataset run -o|9.2 MB, $n steps, dataset run -o" \
    "ordinary.xml|dataset run steps$n --export --yes|Saved to|long.xml|Saved to|ordinary, $n steps, dataset run --export|9.2 MB, $n steps, dataset run --export" \
    "ordinary.xml|dataset run steps$n --pdf --yes -o $home/steps.pdf|Saved to|long.xml|$refused|ordinary, $n steps, dataset run --pdf|9.2 MB, $n steps, dataset run --pdf" \
    "ordinary.xml|export --yes -o $out dataset run steps$n|Saved to|long.xml|Saved to|ordinary, $n steps, export -o F dataset run|9.2 MB, $n steps, export -o F dataset run" \
    "ordinary.xml|export --append -o $home/appended.txt dataset run steps$n|Saved to|long.xml|Saved to|ordinary, $n steps, the same with --append|9.2 MB, $n steps, the same with --append" \
    "ordinary.xml|export --yes -o $home/steps.pdf dataset run steps$n --pdf|Saved to|long.xml|$refused|ordinary, $n steps, export dataset run --pdf|9.2 MB, $n steps, export dataset run --pdf" \
    "ordinary.xml|export --pdf --yes -o $home/steps.pdf dataset run steps$n|Saved to|long.xml|$refused|ordinary, $n steps, export --pdf dataset run|9.2 MB, $n steps, export --pdf dataset run"
done
