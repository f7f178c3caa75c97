#!/usr/bin/env bash
# Opening databases made by someone else: builds what is missing (Release,
# build-bench/), makes the hostile databases in bench/data/cizi/ when they
# are missing, and measures each in a process of its own:
#   - Upravit_SQL alone on 1, 10 and 30 MB of "a,a,a,…" (time and memory
#     should grow with the text, not faster);
#   - "Otevřít" in the real window (offscreen) on a table whose DEFAULT text
#     is 1, 10 or 30 MB full of commas, on the same sizes of a CHECK list
#     (whose expressions SQLite itself builds when it reads the schema: its
#     own share is measured alone, "sqlite"), on 30 generated columns each
#     doubling the previous one, and on a file of expensive views; the time
#     to a usable window and the peak memory above the window's idle size;
#   - F9 on each expensive view, "Storno" pressed as soon as the progress
#     window shows.
# Ends with open_commas_30mb_ms=… open_peak_mb=… (the 30 MB comma text) and
# the worst time and peak over all the files.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav bench_otevreni
export QT_QPA_PLATFORM=offscreen
b="$build/bin/bench_otevreni"
data=bench/data/cizi
mkdir -p "$data"
vyrob() { [ -s "$data/$2.sqlite" ] || "$b" vyrob "$1" "$data/$2.sqlite" "${3:-1}"; }
for m in 1 10 30; do
  vyrob carky "carky_${m}mb" "$m"
  vyrob check "check_${m}mb" "$m"
done
vyrob generovane generovane
vyrob pohledy pohledy

hodnota() { echo "$1" | grep -oE "(^| )$2=[0-9.-]+" | head -1 | cut -d= -f2; }
# The best time of $reps runs, and the peak of that run.
nejlepsi() {
  local best="" radek
  for _ in $(seq "$reps"); do
    radek=$("$@")
    if [ -z "$best" ] || [ "$(hodnota "$radek" ms)" -lt "$(hodnota "$best" ms)" ]; then best=$radek; fi
  done
  echo "$best"
}

for m in 1 10 30; do
  echo "[Upravit_SQL ${m} MB] $(nejlepsi "$b" upravit "$m")"
done
worst_ms=0
worst_mb=0
for f in carky_1mb carky_10mb carky_30mb check_1mb check_10mb check_30mb generovane pohledy; do
  okno=$(nejlepsi "$b" otevri "$data/$f.sqlite")
  samo=$(nejlepsi "$b" sqlite "$data/$f.sqlite")
  echo "[open $f] window: $okno | sqlite alone: $samo"
  ms=$(hodnota "$okno" ms)
  pk=$(hodnota "$okno" peak_mb)
  [ "$ms" -gt "$worst_ms" ] && worst_ms=$ms
  [ "$pk" -gt "$worst_mb" ] && worst_mb=$pk
  if [ "$f" = carky_30mb ]; then
    commas_ms=$ms
    commas_mb=$pk
  fi
done
for v in rekurze spojeni tezky; do
  echo "[F9 on view $v] $("$b" storno "$data/pohledy.sqlite" "$v")"
done
echo "open_commas_30mb_ms=$commas_ms open_peak_mb=$commas_mb open_worst_ms=$worst_ms open_worst_peak_mb=$worst_mb"
