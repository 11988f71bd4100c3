#!/usr/bin/env bash
# The layer check on small trees: a clean tree passes; each include that runs
# against the order fails, and the message names the file, line and header.
set -uo pipefail
repo="${1:?usage: check-layers_test.sh REPOSITORY}"
checker="$repo/scripts/check-layers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with the repository's README and one clean file per kind of place.
fresh_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/src/common" "$work/tree/src/taf" "$work/tree/src/metar" "$work/tree/src/app" \
        "$work/tree/tests/taf" "$work/tree/tests/metar" "$work/tree/tests/support" "$work/tree/tests/app"
    cp "$repo/README.md" "$work/tree/README.md"
    printf '#include <string>\n#include "common/Strings.h"\n' >"$work/tree/src/taf/tafCommand.cpp"
    printf '#include "taf/tafCommand.h"\n#include "common/Regex.h"\n' >"$work/tree/src/metar/metarCommand.cpp"
    printf '#include "metar/metarCommand.h"\n' >"$work/tree/src/app/CommandDirector.cpp"
    printf '#include "app/Quillwing.h"\n' >"$work/tree/src/main.cpp"
    printf '#include "app/Quillwing.h"\n' >"$work/tree/tests/app/Quillwing_test.cpp"
    printf '#include "metar/metarCommand.h"\n' >"$work/tree/tests/support/Helpers.h"
    # A command's parts serve its own folder and any test.
    printf '#include "taf/tafCommandParts.h"\n' >"$work/tree/src/taf/tafCommandRun.cpp"
    printf '#include "taf/tafCommandParts.h"\n' >"$work/tree/tests/metar/metarCommand_test.cpp"
}

expect_pass() {
    local name="$1" output
    if ! output="$("$checker" --root "$work/tree" 2>&1)"; then
        echo "FAIL: $name: the check refused a clean tree: $output"
        failures=$((failures + 1))
    fi
}

# Adds the line to the file, runs the check and expects a refusal naming it.
expect_refusal() {
    local name="$1" file="$2" line="$3" expected="$4" output
    fresh_tree
    mkdir -p "$(dirname "$work/tree/$file")"
    printf '%s\n' "$line" >>"$work/tree/$file"
    if output="$("$checker" --root "$work/tree" 2>&1)"; then
        echo "FAIL: $name: the check passed"
        failures=$((failures + 1))
    elif [[ "$output" != *"$expected"* ]]; then
        echo "FAIL: $name: expected '$expected' in: $output"
        failures=$((failures + 1))
    fi
}

fresh_tree
expect_pass "clean tree"

expect_refusal "a lower layer includes a higher one" src/taf/tafCommand.cpp '#include "metar/metarCommand.h"' \
    "src/taf/tafCommand.cpp:3: includes metar/metarCommand.h"
expect_refusal "the lowest layer includes app" src/common/Strings.cpp '#include "app/Quillwing.h"' \
    "src/common/Strings.cpp:1: includes app/Quillwing.h"
expect_refusal "a test follows its layer" tests/taf/tafCommand_test.cpp '#include "metar/metarCommand.h"' \
    "tests/taf/tafCommand_test.cpp:1: includes metar/metarCommand.h"
expect_refusal "shared test helpers stay off app" tests/support/Helpers.h '#include "app/CommandDirector.h"' \
    "tests/support/Helpers.h:2: includes app/CommandDirector.h"
expect_refusal "a path that climbs out of its folder" tests/airports/InfoSupport.h '#include "../faa/FaaHome.h"' \
    "tests/airports/InfoSupport.h:1: includes ../faa/FaaHome.h, a path relative to its folder"
expect_refusal "another folder includes a command's parts" src/metar/metarCommand.cpp \
    '#include "taf/tafCommandParts.h"' \
    "src/metar/metarCommand.cpp:3: includes taf/tafCommandParts.h, but a command's parts are for its own folder"
expect_refusal "app includes a command's parts" src/app/CommandDirector.cpp '#include "taf/tafCommandParts.h"' \
    "src/app/CommandDirector.cpp:2: includes taf/tafCommandParts.h"
expect_refusal "an unlisted folder" src/extras/Extra.cpp '#include "common/Strings.h"' \
    "src/extras: a folder that the layer list of README.md does not name"

# A README without the list refuses everything rather than passing.
fresh_tree
printf '# Nothing here\n' >"$work/tree/README.md"
if "$checker" --root "$work/tree" >/dev/null 2>&1; then
    echo "FAIL: a README without a layer list passed"
    failures=$((failures + 1))
fi

if ((failures > 0)); then
    echo "$failures check(s) of check-layers failed"
    exit 1
fi
echo "check-layers: all cases behave"
