#!/usr/bin/env bash
# Sort and filter benchmark: builds what is missing (Release, build-bench/ or
# $BUILD_DIR), makes the 1,000,000-row database if it is missing (bench/data/),
# sorts and filters the fetched result of "SELECT * FROM t" with the program's
# own order of records under Czech regional settings (timed inside
# bench_razeni, the best of $REPS runs after a first one) and runs the sqlite3
# shell on the nearest statements (whole process, output to /dev/null): the
# text column in its NOCASE collation (the shell has no Czech one), the
# integer column, and LIKE '%nov%'. Prints each pair, the machine's load, and
# ends with
#   sort_text_ms=… sort_int_ms=… filter_contains_ms=… sort_memory_mb=…
#   sort_text_ratio=… sort_int_ratio=… filter_contains_ratio=…
# (program time / shell time), and the program's CPU time of each (its threads
# together: on a loaded machine the times above grow with the load, the CPU
# times much less). sort_memory_mb is the peak memory the text
# sort adds above the fetched result (after the first run, which also loads
# ICU's collation data: printed apart). Before them, the same sort and filter
# in the real window (bench_razeni_okno, offscreen): from the click or the
# Enter to the first paint of the grid in its new order, and the longest
# time between two paints of the grid meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav generuj_db bench_razeni bench_razeni_okno
db=$(databaze 1000000)

echo "load before: $(uptime)"
program=$("$build/bin/bench_razeni" "$db" "$reps")
echo "$program"
okno=$(QT_QPA_PLATFORM=offscreen "$build/bin/bench_razeni_okno" "$db")

# Milliseconds of the fastest of $reps whole runs of the shell.
shell_ms() {
  local best="" start end ms
  for _ in $(seq "$reps"); do
    start=$(date +%s%N)
    sqlite3 -batch "$db" "$1" > /dev/null
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

plain=$(shell_ms "SELECT id FROM t")
text=$(shell_ms "SELECT id FROM t ORDER BY name COLLATE NOCASE")
int=$(shell_ms "SELECT id FROM t ORDER BY qty")
like=$(shell_ms "SELECT id FROM t WHERE name LIKE '%nov%'")
echo "load after: $(uptime)"

field() { echo "$program" | sed -nE "s/^$1 (.* )?$2=([0-9]+).*/\2/p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/(b>0?b:1)}'; }
pt=$(field sort_text ms); pi=$(field sort_int ms); pf=$(field filter_contains ms)
mem_kib=$(field sort_text peak_above_kib)
echo "sqlite3 SELECT id FROM t (no sort): ${plain} ms"
echo "sort text (Czech): program ${pt} ms, sqlite3 ORDER BY name COLLATE NOCASE ${text} ms"
echo "sort integer: program ${pi} ms, sqlite3 ORDER BY qty ${int} ms"
echo "filter contains: program ${pf} ms, sqlite3 WHERE name LIKE '%nov%' ${like} ms"
echo "window: $okno"
echo "sort_text_ms=$pt sort_int_ms=$pi filter_contains_ms=$pf sort_memory_mb=$(awk -v k="$mem_kib" 'BEGIN{printf "%.1f", k/1024}')"
echo "sort_text_cpu_ms=$(field sort_text cpu_ms) sort_int_cpu_ms=$(field sort_int cpu_ms) filter_contains_cpu_ms=$(field filter_contains cpu_ms)"
echo "sort_text_ratio=$(ratio "$pt" "$text") sort_int_ratio=$(ratio "$pi" "$int") filter_contains_ratio=$(ratio "$pf" "$like")"
