#!/usr/bin/env bash
# Whole process: "find --limit 50000" showing all of 50,000 stations, in the
# order of their names and (with --near) in the order of distance, paired
# with start-up and exit alone. The rows are printed as they are read, so the
# peak memory must stay near that of start-up and exit: at most 8 MB more for
# the names' order and 16 MB more for the distance order, which holds the
# cells of the rows shown. (Holding every row took 87 MB in all.)
# Usage: bench/find.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
pairCount="${QUILLWING_FIND_PAIRS:-5}"
count="${QUILLWING_FIND_COUNT:-50000}"

source bench/home.sh
printf 'find --limit %d field\nexit\n' "$count" > "$home/find.txt"
printf 'find --near K00000 -r 2000 --limit %d\nexit\n' "$count" > "$home/near.txt"

# Names of a common length, two countries (so COUNTRY shows) and FAA codes of
# their own (so FAA shows), spread over twenty degrees around the first.
awk -v n="$count" 'BEGIN {
  print "BEGIN;"
  for (i = 0; i < n; i++)
    printf "INSERT INTO Stations VALUES(\047K%05d\047,\047Q%02d\047,\047F%03d\047,%.3f,%.3f,456,1496,\047Field number %d of the list\047,\047TN\047,\047%s\047,\0471\047,\047%d\047);\n", \
      i, i % 100, i % 1000, 36 + (i % 2000) / 100.0 - 10, -82 + (i % 1999) / 100.0 - 10, i, (i % 7) ? "US" : "CA", i % 2
  print "COMMIT;"
}' | sqlite3 "$folder/QWG_Data.sqlite"

# Every run must show all the stations.
for input in find near; do
  shown=$("${pairEnv[@]}" "$binary" < "$home/$input.txt" | grep -c "Field number" || true)
  if [ "$shown" -ne "$count" ]; then
    echo "$input showed $shown of $count stations" >&2
    exit 1
  fi
done

measure() {
  local label="$1" input="$2" limitMb="$3" beyond
  pairs "$home/exit.txt" "$binary" -- "$home/$input.txt" "$binary"
  beyond=$((rss - baseRss))
  printf '%-40s max RSS %6d KiB, %6d KiB beyond start-up and exit alone (%s %d MB); processor %6.1f ms beyond%s\n' \
    "$label" "$rss" "$beyond" "$(beyondBaseline "$beyond" $((limitMb * 1024)))" "$limitMb" "$cpuBeyond" \
    "$(belowBaseline "$cpuBeyond")"
}
measure "find --limit $count, by name" find 8
measure "find --near --limit $count, by distance" near 16
