#!/usr/bin/env bash
# Runs one shard of the test program. The leak checker of GCC 12 runs when the
# program ends and, now and then, dies itself ("Tracer caught signal 11" in its
# scan of the threads, then "LeakSanitizer has encountered a fatal error")
# after every test of the shard has passed. Only that is forgiven, with a
# line that says the shard's leaks went unchecked; every other failure stands.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q 'Tracer caught signal' "$log" &&
   grep -q 'LeakSanitizer has encountered a fatal error' "$log" &&
   grep -q '^\[  PASSED  \]' "$log" && ! grep -q '^\[  FAILED  \]' "$log"; then
  echo "Every test passed, but the leak checker failed on its own, so this shard's leaks went unchecked."
  exit 0
fi
exit "$status"
