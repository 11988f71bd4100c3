# Shared by the whole-process benchmarks that talk to the fake services.
# Sourced from the repository's top folder once $build is set: finds the
# standalone fake services (making a test build beside the benchmark build when
# none is at hand), a temporary home with plain output and the terms
# accepted that is removed, with the fakes stopped, when the script exits, and
# the start of the fakes, the run of the program against them and its timing.
fakes=""
for candidate in "$build/tests/quillwing_fakes" build-test/tests/quillwing_fakes build-bench-fakes/tests/quillwing_fakes; do
  if [ -x "$candidate" ]; then fakes="$candidate"; break; fi
done
if [ -z "$fakes" ]; then
  cmake -S . -B build-bench-fakes -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLWING_TESTS=ON >/dev/null
  cmake --build build-bench-fakes --target quillwing_fakes >/dev/null
  fakes=build-bench-fakes/tests/quillwing_fakes
fi

home="$(mktemp -d)"
fakesPid=""
stopFakes() {
  if [ -n "$fakesPid" ]; then kill "$fakesPid" 2>/dev/null || true; wait "$fakesPid" 2>/dev/null || true; fi
  fakesPid=""
}
cleanup() {
  stopFakes
  rm -rf "$home"
}
trap cleanup EXIT
data="$home/.local/share"
folder="$data/Quillwing"
# Plain output and the terms accepted, as every run here expects.
mkdir -p "$folder" "$home/tmp"
printf 'color=off\nunits=us\n' > "$folder/prefs.txt"
echo "Agreed to the terms of use on 2025-11-01 10:00:00 (local time), Quillwing 0.2.0.51 alpha" > "$folder/terms_accepted.txt"

# Starts the fake services with one routes file, stopping any started
# before; sets root.
startFakes() {
  stopFakes
  rm -f "$home/root.txt"
  "$fakes" --fixtures "" --routes "$1" > "$home/root.txt" 2>/dev/null &
  fakesPid=$!
  for _ in $(seq 100); do [ -s "$home/root.txt" ] && break; sleep 0.05; done
  root="$(head -n 1 "$home/root.txt")"
}
# Runs a command in the temporary home, answered by the fake services, at the
# benchmarks' fixed time.
runAtFakes() {
  env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8 \
    QUILLWING_SERVICE_ROOT="$root" QUILLWING_NOW=2025-11-09T15:40:00Z "$@"
}
# The process timer's line for $runs runs of the program on one input file,
# once a first run shows that its output holds the expected text.
timeAtFakes() {
  local input="$1" expected="$2" output
  output="$(runAtFakes "$binary" < "$input")"
  if ! grep -q "$expected" <<< "$output"; then
    echo "\"$(head -n 1 "$input")\" did not say \"$expected\":" >&2
    echo "$output" >&2
    exit 1
  fi
  runAtFakes "$timer" "$runs" "$input" "$binary"
}
# Wall median (ms) and peak resident size (KiB) of the runs of one command on
# one answer, which the sourcing script's answerWith serves; the first run
# shows that it printed what was expected. A "\n" in the command starts the
# next command line of the same run.
measureAnswer() {
  local wall rss
  answerWith "$1"
  printf '%b\nexit\n' "$2" > "$home/input.txt"
  read -r wall _ _ rss < <(timeAtFakes "$home/input.txt" "$3")
  echo "$wall $rss"
}
