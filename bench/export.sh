#!/usr/bin/env bash
# Export benchmark: builds what is missing (Release, build-bench/ or $BUILD_DIR),
# makes the 1,000,000-row database if it is missing (bench/data/), exports
# "SELECT * FROM t" with the program's own writers in the five formats (timed
# inside bench_export from the call to the committed file, on the result
# already fetched) and runs the sqlite3 shell on the same query in the nearest
# mode (whole process timed). Prints each pair's times, their ratio and the
# program's peak memory, and ends with five lines export_ratio_<format>=R
# (program time / shell time; XML against the shell's html mode).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav generuj_db bench_export
db=$(databaze 1000000)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

program=$("$build/bin/bench_export" "$db" "$out" "$reps")
echo "$program"

# Milliseconds of the fastest of $reps whole runs of the shell.
shell_ms() {
  local best="" start end ms
  for _ in $(seq "$reps"); do
    start=$(date +%s%N)
    sqlite3 -batch "$@" "$db" "SELECT * FROM t" > "$out/shell.out"
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

declare -A shell
shell[csv]=$(shell_ms -header -cmd ".mode csv" -cmd ".separator |")
shell[json]=$(shell_ms -cmd ".mode json")
shell[html]=$(shell_ms -header -cmd ".mode html")
shell[sql]=$(shell_ms -cmd ".mode insert t")

ratios=""
for f in csv json sql html xml; do
  pm=$(echo "$program" | sed -nE "s/^export $f program_ms=([0-9]+).*/\1/p")
  mode=$f; [ "$f" = sql ] && mode=insert; [ "$f" = xml ] && mode=html
  key=$f; [ "$f" = xml ] && key=html
  sm=${shell[$key]}
  r=$(awk -v a="$pm" -v b="$sm" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')
  echo "$f: program ${pm} ms, sqlite3 .mode $mode ${sm} ms, ratio $r"
  ratios+="export_ratio_$f=$r"$'\n'
done
echo "$program" | sed -nE 's/^fetch .*result_kib=([0-9]+).*/fetched result: \1 KiB/p'
echo "$program" | sed -nE 's/^export ([a-z]+) .*peak_above_kib=([0-9]+).*/peak memory added by the \1 export: \2 KiB/p'
echo "$program" | sed -nE 's/^process peak_kib=([0-9]+).*/program peak memory: \1 KiB/p'
printf "%s" "$ratios"
