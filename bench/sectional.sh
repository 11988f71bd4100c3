#!/usr/bin/env bash
# Whole process: "chart --sectional Atlanta" downloading a 200 MB sectional PDF
# from the fake services, from starting quillwing to its exit. The chart goes
# straight to its file as it arrives, so the peak memory must stay near that
# of a run that only lists the charts. Target: at most 40 MB peak memory.
# Usage: bench/sectional.sh BUILD_FOLDER
source "$(dirname "$0")/setup.sh"
megabytes="${QUILLWING_SECTIONAL_MB:-200}"

source bench/fakes.sh
mkdir -p "$home/Documents"

# A chart of the given size that begins and ends as a PDF does.
{ printf '%%PDF-1.7\n'; head -c "$((megabytes * 1024 * 1024))" /dev/zero; printf '\n%%%%EOF\n'; } > "$home/Atlanta.pdf"
cp tests/fixtures/faa/vfr_charts.html "$home/vfr_charts.html"
cat > "$home/routes.txt" <<ROUTES
https://www.faa.gov/air_traffic/flight_info/aeronav/digital_products/vfr/ file=vfr_charts.html
https://aeronav.faa.gov/visual/11-27-2026/PDFs/Atlanta.pdf file=Atlanta.pdf
ROUTES
"$fakes" --fixtures "" --routes "$home/routes.txt" > "$home/root.txt" 2>/dev/null &
fakesPid=$!
for _ in $(seq 100); do [ -s "$home/root.txt" ] && break; sleep 0.05; done
root="$(head -n 1 "$home/root.txt")"

printf 'chart --sectional Atlanta\nexit\n' > "$home/download.txt"
printf 'chart --sectional\nexit\n' > "$home/list.txt"
run() {
  env -i HOME="$home" XDG_DATA_HOME="$data" XDG_DOCUMENTS_DIR="$home/Documents" TMPDIR="$home/tmp" TZ=UTC \
    LANG=en_US.UTF-8 PATH=/nonexistent QUILLWING_SERVICE_ROOT="$root" QUILLWING_NOW=2026-11-09T15:40:00Z "$@"
}

read -r _ _ _ listRss < <(run "$timer" 1 "$home/list.txt" "$binary")
read -r wall _ _ downloadRss < <(run "$timer" 1 "$home/download.txt" "$binary")
saved="$home/Documents/Sectionals/Atlanta sectional 2026-11-27.pdf"
if [ ! -f "$saved" ] || [ "$(stat -c %s "$saved")" -ne "$(stat -c %s "$home/Atlanta.pdf")" ]; then
  echo "The sectional was not saved whole." >&2
  exit 1
fi
verdict=$([ "$downloadRss" -le 40960 ] && echo "within" || echo "OVER")
ratio=$(awk -v d="$downloadRss" -v l="$listRss" 'BEGIN {printf "%.2f", d / l}')
printf 'chart --sectional, %d MB      wall %8.1f ms; max RSS %6d KiB (%s 40 MB)\n' "$megabytes" "$wall" "$downloadRss" "$verdict"
printf 'chart --sectional, list only  max RSS %6d KiB; download / list = %s\n' "$listRss" "$ratio"
