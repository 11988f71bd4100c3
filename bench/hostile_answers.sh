#!/usr/bin/env bash
# Whole process: "update" answered by a hostile service, from starting
# quillwing to its exit: a 1 MB gzip answer that inflates to 1 GiB, and a
# 200 MB answer. Target: at most 100 MB peak memory each. The same command
# with an ordinary answer is measured beside them as the baseline, and the
# ratio to it is reported.
# Usage: bench/hostile_answers.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
runs="${QUILLWING_HOSTILE_RUNS:-3}"

source bench/fakes.sh
printf 'update\nexit\n' > "$home/update.txt"

# Peak resident size (KiB) of the runs with one routes file; the first run
# shows that the answer was refused (or, for the baseline, read).
measure() {
  startFakes "$1"
  read -r _ _ _ rss < <(timeAtFakes "$home/update.txt" "$2")
  echo "$rss"
}

baseline="$(measure bench/hostile/small.txt "1.0.0")"
printf '%-36s max RSS %7d KiB\n' "ordinary answer (baseline)" "$baseline"
for case in "bomb:1 MB gzip inflating to 1 GiB" "large:200 MB answer"; do
  name="${case%%:*}"
  label="${case#*:}"
  rss="$(measure "bench/hostile/$name.txt" "larger than the 10 MB")"
  verdict=$([ "$rss" -le 102400 ] && echo "within" || echo "OVER")
  ratio=$(awk -v a="$rss" -v b="$baseline" 'BEGIN {printf "%.2f", a / b}')
  printf '%-36s max RSS %7d KiB (%s 100 MB), %s x the baseline\n' "$label" "$rss" "$verdict" "$ratio"
done
