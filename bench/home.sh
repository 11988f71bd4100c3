# Shared by the whole-process benchmarks that need no fake services: a
# temporary home with plain output and the terms accepted, removed when the
# script exits, a piped "exit" in exit.txt, and pairEnv, the environment the
# runs see. The first start makes the database with the program's own tables.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
data="$home/.local/share"
folder="$data/Quillwing"
mkdir -p "$folder" "$home/tmp"
printf 'color=off\nunits=us\n' > "$folder/prefs.txt"
echo "Agreed to the terms of use on 2025-11-01 10:00:00 (local time), Quillwing 0.2.0.51 alpha" > "$folder/terms_accepted.txt"
echo "exit" > "$home/exit.txt"
pairEnv=(env -i HOME="$home" XDG_DATA_HOME="$data" TMPDIR="$home/tmp" TZ=UTC LANG=en_US.UTF-8)
"${pairEnv[@]}" "$binary" < "$home/exit.txt" > /dev/null
