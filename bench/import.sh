#!/usr/bin/env bash
# Import benchmark: builds what is missing (Release, build-bench/ or $BUILD_DIR),
# makes the 1,000,000-row database if it is missing (bench/data/), and runs side
# by side:
#   - the program: "SELECT * FROM t" exported to XML by its own writer, the file
#     loaded into the import's in-memory table and appended to an empty copy of
#     the table (bench_import, best of $REPS);
#   - the sqlite3 shell: ".import" of the same rows as CSV into another empty
#     copy (whole process timed, best of $REPS);
#   - the program again: the same rows as CSV written by the sqlite3 shell
#     (-csv -header) and as its own JSON export, each loaded and appended to an
#     empty copy; against the shell's ".import --csv --skip 1" of that CSV.
# Prints each step's time and the program's peak memory, and ends with
#   import_ratio=R         (program's load + append of the XML) / shell's import
#   import_memory_ratio=M  peak memory added by the XML load / peak memory
#                          added by fetching the same rows with SELECT *
#   import_csv_ratio=C     (load + append of the CSV) / shell's import of it
#   import_json_ratio=J    (load + append of the JSON) / shell's import of the CSV
#   import_csv_memory_ratio=K  peak memory added by the CSV load / by the fetch
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav generuj_db bench_import
db=$(databaze 1000000)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

sqlite3 -batch -csv -header "$db" "SELECT * FROM t" > "$out/t_hlavicka.csv"
program=$("$build/bin/bench_import" "$db" "$out" "$reps" "$out/t_hlavicka.csv")
echo "$program"

schema=$(sqlite3 -batch "$db" "SELECT sql FROM sqlite_schema WHERE name = 't'")
sqlite3 -batch -csv "$db" "SELECT * FROM t" > "$out/t.csv"
best=""
for _ in $(seq "$reps"); do
  rm -f "$out/shell.sqlite"
  sqlite3 -batch "$out/shell.sqlite" "$schema"
  start=$(date +%s%N)
  sqlite3 -batch "$out/shell.sqlite" -cmd ".mode csv" ".import $out/t.csv t"
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
rows=$(sqlite3 -batch "$out/shell.sqlite" "SELECT count(*) FROM t")
best_csv=""
for _ in $(seq "$reps"); do
  rm -f "$out/shell.sqlite"
  sqlite3 -batch "$out/shell.sqlite" "$schema"
  start=$(date +%s%N)
  sqlite3 -batch "$out/shell.sqlite" ".import --csv --skip 1 $out/t_hlavicka.csv t"
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  if [ -z "$best_csv" ] || [ "$ms" -lt "$best_csv" ]; then best_csv=$ms; fi
done

load=$(echo "$program" | sed -nE 's/^import .*load_ms=([0-9]+).*/\1/p')
append=$(echo "$program" | sed -nE 's/^import .*append_ms=([0-9]+).*/\1/p')
load_kib=$(echo "$program" | sed -nE 's/^import .*load_peak_above_kib=([0-9]+).*/\1/p')
fetch_kib=$(echo "$program" | sed -nE 's/^fetch .*peak_above_kib=([0-9]+).*/\1/p')
peak=$(echo "$program" | sed -nE 's/^process peak_kib=([0-9]+).*/\1/p')
echo "program: load ${load} ms + append ${append} ms = $((load + append)) ms"
echo "sqlite3 .import of the CSV: ${best} ms (${rows} rows)"
echo "peak memory added by the load: ${load_kib} KiB; by the fetch: ${fetch_kib} KiB"
echo "program peak memory: ${peak} KiB"
csv_load=$(echo "$program" | sed -nE 's/^import_csv .*load_ms=([0-9]+).*/\1/p')
csv_append=$(echo "$program" | sed -nE 's/^import_csv .*append_ms=([0-9]+).*/\1/p')
csv_kib=$(echo "$program" | sed -nE 's/^import_csv .*load_peak_above_kib=([0-9]+).*/\1/p')
json_load=$(echo "$program" | sed -nE 's/^import_json .*load_ms=([0-9]+).*/\1/p')
json_append=$(echo "$program" | sed -nE 's/^import_json .*append_ms=([0-9]+).*/\1/p')
echo "program, CSV: load ${csv_load} ms + append ${csv_append} ms = $((csv_load + csv_append)) ms"
echo "program, JSON: load ${json_load} ms + append ${json_append} ms = $((json_load + json_append)) ms"
echo "sqlite3 .import --csv --skip 1 of the CSV with its header: ${best_csv} ms"
echo "peak memory added by the CSV load: ${csv_kib} KiB"
echo "import_ratio=$(awk -v a="$((load + append))" -v b="$best" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')"
echo "import_memory_ratio=$(awk -v a="$load_kib" -v b="$fetch_kib" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')"
echo "import_csv_ratio=$(awk -v a="$((csv_load + csv_append))" -v b="$best_csv" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')"
echo "import_json_ratio=$(awk -v a="$((json_load + json_append))" -v b="$best_csv" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')"
echo "import_csv_memory_ratio=$(awk -v a="$csv_kib" -v b="$fetch_kib" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')"
