#!/usr/bin/env bash
# A line pasted at the prompt of a terminal, 10,000 to 160,000 characters,
# then Ctrl+C and exit, in pairs beside the same run without the paste
# (bench/PasteTimer). The paste's processor cost must grow linearly with
# the line: near 4x for each 4x longer line (at most 5x), and Ctrl+C and exit
# after the longest paste must come back within half a second of the
# baseline's.
# Usage: bench/paste.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
pairCount="${QUILLWING_PASTE_PAIRS:-5}"
source bench/home.sh
paste="$build/bench/quillwing_paste_timer"

previous=""
while read -r length cost after; do
  if [ -z "$previous" ]; then
    growth="(first length)"
  elif awk -v p="$previous" 'BEGIN {exit !(p < 5)}'; then
    growth="(the shorter paste's cost is lost in the start-up's spread)"
  else
    ratio=$(awk -v c="$cost" -v p="$previous" 'BEGIN {printf "%.2f", c / p}')
    growth="${ratio}x the length before ($(atMost "$ratio" 5) the 5x limit)"
  fi
  printf 'pasted line %7d characters: processor %8.1f ms beyond the baseline, %s; Ctrl+C and exit %6.1f ms beyond it\n' \
    "$length" "$cost" "$growth" "$after"
  previous="$cost"
  last="$after"
done < <("${pairEnv[@]}" TERM=xterm-256color "$paste" "$pairCount" "$binary" 10000 40000 160000)
printf 'Ctrl+C after the longest paste: %.1f ms beyond the baseline, %s the 500 ms limit\n' "$last" "$(atMost "$last" 500)"
