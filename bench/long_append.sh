#!/usr/bin/env bash
# Whole process: export --append to a large file, from starting quillwing to
# its exit. The output of taf of the real forecast of KTRI (renamed KQ01) is
# appended to a file of 1 KB (the baseline) and to one of 300 MB; then one
# forecast whose raw text is 9.2 MB is appended once (the baseline) and twelve
# times in one session. Appending costs what it appends: the peak must not
# follow the size of the file, nor grow with each append of a session.
# Target: at most 100 MB peak memory. The ratio of each peak to its baseline's
# is reported.
# Usage: bench/long_append.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
runs="${QUILLWING_HOSTILE_RUNS:-3}"

source bench/fakes.sh
source bench/long_answers.sh

kq01Forecasts

# The files appended to: 1 KB of text, and 300 MB (text at both ends, the
# rest left sparse: a copy of the file in memory takes its whole size all the same).
head -c 1024 /dev/zero | tr '\0' 'x' > "$home/small.txt"
printf 'first line\n' > "$home/large.txt"
truncate -s 300M "$home/large.txt"
printf 'last line\n' >> "$home/large.txt"

# The line of a measured command beside its baseline, each "ANSWER|COMMAND|LABEL".
#   besideBaseline BASELINE MEASURED
besideBaseline() {
  local answer command label wall baseline rss
  IFS='|' read -r answer command label <<< "$1"
  read -r wall baseline < <(measureAnswer "$answer" "$command" "Saved to")
  printf '%-44s %8s ms  max RSS %7d KiB (baseline)\n' "$label" "$wall" "$baseline"
  IFS='|' read -r answer command label <<< "$2"
  read -r wall rss < <(measureAnswer "$answer" "$command" "Saved to")
  report "$label" "$wall" "$rss" "$baseline"
}

append="export --append -o $home/added.txt taf KQ01"
twelve="$append"
for _ in $(seq 11); do twelve="$twelve\n$append"; done
besideBaseline "ordinary.xml|export --append -o $home/small.txt taf KQ01|ordinary forecast, append to 1 KB" \
  "ordinary.xml|export --append -o $home/large.txt taf KQ01|ordinary forecast, append to 300 MB"
besideBaseline "long.xml|$append|raw text of 9.2 MB, one append" \
  "long.xml|$twelve|raw text of 9.2 MB, twelve appends"
