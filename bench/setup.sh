# Shared by every whole-process benchmark, sourced first by its path beside
# the script ("$(dirname "$0")/setup.sh"): strict mode, the build folder named
# by the script's argument, the repository's top folder as the working folder,
# the program and the process timer of that build, and the verdicts.
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
cd "$(dirname "$0")/.."
binary="$build/quillwing"
timer="$build/bench/quillwing_process_timer"
source bench/verdicts.sh
