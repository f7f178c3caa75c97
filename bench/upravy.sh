#!/usr/bin/env bash
# Editing benchmark: builds what is missing (Release, build-bench/ or
# $BUILD_DIR), makes the 1,000,000-row database if it is missing (bench/data/),
# then on fresh copies of it, $reps times each:
#   - the program changes the quantity of every tenth row (100,000 cells) in
#     the result of "SELECT * FROM t" and saves them (timed inside
#     bench_upravy from the call of the save to the result set holding what
#     the database holds);
#   - the sqlite3 shell runs the same 100,000 UPDATE statements in one
#     transaction (whole process timed);
#   - in the real window, the time from a key pressed in a cell of the
#     whole table opened with "Upravit data tabulky" to its editor painted.
# Prints the times (and the processor time of both, which the load of a
# shared machine disturbs less) and the load, and ends with
# save_cpu_ratio=R, save_edits_ratio=R (program / shell, the middle run of
# each) and edit_first_key_ms=N (the middle run's worst key).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav generuj_db bench_upravy
db=$(databaze 1000000)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

echo "load: $(uptime)"
program_ms=() shell_ms=() program_cpu=() shell_cpu=() key_ms=()
# The middle value of numbers.
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
for i in $(seq "$reps"); do
  cp "$db" "$out/program.sqlite"
  line=$("$build/bin/bench_upravy" "$out/program.sqlite" "$out/updates.sql")
  echo "[program $i] $line"
  program_ms+=("$(echo "$line" | sed -E 's/.*save_ms=([0-9]+).*/\1/')")
  program_cpu+=("$(echo "$line" | sed -E 's/.*save_cpu_ms=([0-9]+).*/\1/')")

  cp "$db" "$out/shell.sqlite"
  start=$(date +%s%N)
  TIMEFORMAT='%U %S'
  { time sqlite3 -batch "$out/shell.sqlite" < "$out/updates.sql"; } 2> "$out/cpu"
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  cpu=$(awk '{printf "%d", ($1 + $2) * 1000}' "$out/cpu")
  echo "[shell $i] shell_ms=$ms shell_cpu_ms=$cpu"
  shell_ms+=("$ms")
  shell_cpu+=("$cpu")

  # The same cells end up the same in both files.
  a=$(sqlite3 "$out/program.sqlite" "SELECT sum(qty), count(*) FROM t")
  b=$(sqlite3 "$out/shell.sqlite" "SELECT sum(qty), count(*) FROM t")
  if [ "$a" != "$b" ]; then
    echo "the files differ: program $a, shell $b" >&2
    exit 1
  fi

  line=$("$build/bin/bench_upravy" "$out/program.sqlite" "$out/unused.sql" --okno 2>/dev/null)
  echo "[window $i] $line"
  key_ms+=("$(echo "$line" | sed -E 's/.*edit_first_key_ms=([0-9.]+).*/\1/')")
done
echo "load: $(uptime)"
p=$(median "${program_ms[@]}") s=$(median "${shell_ms[@]}")
pc=$(median "${program_cpu[@]}") sc=$(median "${shell_cpu[@]}")
echo "save_cpu_ratio=$(awk -v a="$pc" -v b="$sc" 'BEGIN{printf "%.2f", a/b}')"
echo "save_edits_ratio=$(awk -v a="$p" -v b="$s" 'BEGIN{printf "%.2f", a/b}')"
echo "edit_first_key_ms=$(median "${key_ms[@]}")"
