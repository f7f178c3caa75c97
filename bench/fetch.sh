#!/usr/bin/env bash
# Fetch benchmark: builds what is missing (Release, build-bench/), makes the
# test databases if they are missing (bench/data/), runs "SELECT * FROM t"
# through the program's run path and a bare sqlite3_step loop, and prints
# their times and peak memory for 100,000 and 1,000,000 rows; then long work
# in the real window and the time to report a failing statement of 3.4 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav generuj_db bench_fetch bench_okno bench_chybny_prikaz
for n in 100000 1000000; do
  databaze "$n" >/dev/null
done
export QT_QPA_PLATFORM=offscreen
last=""
for n in 100000 1000000; do
  extra=""
  [ "$n" = 1000000 ] && extra="--grid"
  out=$("$build/bin/bench_fetch" "bench/data/t$n.sqlite" 5 $extra)
  echo "$out" | sed "s/^/[$n rows] /"
  [ "$n" = 1000000 ] && last=$(echo "$out" | head -1)
done
pm=$(echo "$last" | sed -E 's/.*program_ms=([0-9]+).*/\1/')
bm=$(echo "$last" | sed -E 's/.*bare_ms=([0-9]+).*/\1/')
pk=$(echo "$last" | sed -E 's/.*program_peak_kib=([0-9]+).*/\1/')
bk=$(echo "$last" | sed -E 's/.*bare_peak_kib=([0-9]+).*/\1/')
# Long work in the real window on the 1,000,000-row table.
okno=$("$build/bin/bench_okno" "bench/data/t1000000.sqlite" 2>/dev/null)
echo "$okno" | sed "s/^/[window] /"
# A 3.4 MB multi-row INSERT of HTML text failing on a UNIQUE constraint.
chybny=$("$build/bin/bench_chybny_prikaz" "$reps")
echo "$chybny" | sed "s/^/[failing statement] /"
echo "fetch_time_ratio=$(awk -v a="$pm" -v b="$bm" 'BEGIN{printf "%.2f", a/b}') fetch_memory_ratio=$(awk -v a="$pk" -v b="$bk" 'BEGIN{printf "%.2f", a/b}')"
for k in dump_column_ms longest_paint_gap_ms cancel_ms first_rows_ms; do
  echo "$okno" | grep -oE "$k=[0-9]+"
done
echo "$chybny" | grep -oE "failed_statement_ms=[0-9]+"
