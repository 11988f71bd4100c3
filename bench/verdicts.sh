# Shared by the whole-process benchmarks: the verdicts on their figures.
# Every verdict can fail; a cost beyond a baseline that comes out below zero
# is a measuring error (a load that came and went), never "within".

# within or OVER: VALUE at most LIMIT.
atMost() {
  awk -v v="$1" -v l="$2" 'BEGIN {print (v <= l) ? "within" : "OVER"}'
}

# within, OVER, or a measuring error: a paired cost beyond the baseline.
beyondBaseline() {
  awk -v v="$1" -v l="$2" 'BEGIN {
    if (v < 0) print "MEASURING ERROR: below the baseline, not"
    else print (v <= l) ? "within" : "OVER"
  }'
}

# Nothing, or a measuring error for a paired cost below zero.
belowBaseline() {
  awk -v v="$1" 'BEGIN {if (v < 0) print " (MEASURING ERROR: below the baseline)"}'
}

# Paired runs of the baseline and the measured program, alternating, in the
# environment the script puts in the array pairEnv, $pairCount pairs:
#   pairs BASE_INPUT BASE_PROGRAM... -- INPUT PROGRAM...
# Sets wallRatio wallLow wallHigh cpuRatio cpuLow cpuHigh (median, 25th and
# 75th percentile of the per-pair ratios), cpuBeyond wallBeyond (median
# per-pair differences, ms), wall cpu (the measured program's medians, ms),
# rss (its largest peak, KiB), baseRss (the baseline's) and wallBeyondHigh
# (the 75th percentile of the per-pair wall differences, ms).
pairs() {
  read -r wallRatio wallLow wallHigh cpuRatio cpuLow cpuHigh cpuBeyond wallBeyond wall cpu rss baseRss wallBeyondHigh \
    < <("${pairEnv[@]}" "$timer" --paired "$pairCount" "$@")
  [ -n "$wallBeyondHigh" ] || { echo "the paired runs did not finish" >&2; exit 1; }
}
