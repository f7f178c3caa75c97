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
# save_edits_ratio=R (program / shell, the fastest run of each) and
# edit_first_key_ms=N (the worst of the fastest run).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav generuj_db bench_upravy
db=$(databaze 1000000)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen

echo "load: $(uptime)"
best_program="" best_shell="" best_key=""
for i in $(seq "$reps"); do
  cp "$db" "$out/program.sqlite"
  line=$("$build/bin/bench_upravy" "$out/program.sqlite" "$out/updates.sql")
  echo "[program $i] $line"
  ms=$(echo "$line" | sed -E 's/.*save_ms=([0-9]+).*/\1/')
  if [ -z "$best_program" ] || [ "$ms" -lt "$best_program" ]; then best_program=$ms; fi

  cp "$db" "$out/shell.sqlite"
  start=$(date +%s%N)
  TIMEFORMAT='%U %S'
  { time sqlite3 -batch "$out/shell.sqlite" < "$out/updates.sql"; } 2> "$out/cpu"
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  echo "[shell $i] shell_ms=$ms shell_cpu_ms=$(awk '{printf "%d", ($1 + $2) * 1000}' "$out/cpu")"
  if [ -z "$best_shell" ] || [ "$ms" -lt "$best_shell" ]; then best_shell=$ms; fi

  # The same cells end up the same in both files.
  a=$(sqlite3 "$out/program.sqlite" "SELECT sum(qty), count(*) FROM t")
  b=$(sqlite3 "$out/shell.sqlite" "SELECT sum(qty), count(*) FROM t")
  if [ "$a" != "$b" ]; then
    echo "the files differ: program $a, shell $b" >&2
    exit 1
  fi

  line=$("$build/bin/bench_upravy" "$out/program.sqlite" "$out/unused.sql" --okno 2>/dev/null)
  echo "[window $i] $line"
  ms=$(echo "$line" | sed -E 's/.*edit_first_key_ms=([0-9]+).*/\1/')
  if [ -z "$best_key" ] || [ "$ms" -lt "$best_key" ]; then best_key=$ms; fi
done
echo "load: $(uptime)"
echo "save_edits_ratio=$(awk -v a="$best_program" -v b="$best_shell" 'BEGIN{printf "%.2f", a/b}')"
echo "edit_first_key_ms=$best_key"
