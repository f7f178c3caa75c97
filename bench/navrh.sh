#!/usr/bin/env bash
# Table designer benchmark: builds what is missing (Release, build-bench/ or
# $BUILD_DIR), makes the 100,000- and 1,000,000-row databases if they are
# missing (bench/data/), and changes table t of each (a column moved, one
# retyped: the table is rebuilt) through the program's core (bench_navrh:
# the plan, the check of the values, the run), then runs the same plan's SQL
# in the sqlite3 shell on another copy, best time of $REPS for both. Checks
# that both copies end the same (.dump), prints the figures per size and
# ends with
#   navrh_run_ratio=R    program's run / the shell's run of the same SQL (1,000,000 rows)
#   navrh_check_ms=M     the check of the values before the run (1,000,000 rows)
#   navrh_gap_ms=G       the longest time without a progress call (check or run)
#   navrh_peak_kib=P     the program's peak memory (1,000,000 rows)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav generuj_db bench_navrh
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for n in 100000 1000000; do
  db=$(databaze "$n")
  best_p="" best_s="" peak=0 check="" gap=0
  for _ in $(seq "$reps"); do
    cp "$db" "$out/program.sqlite"
    read -r ms kib radek < <(python3 - "$build/bin/bench_navrh" "$out/program.sqlite" "$out/plan.sql" <<'PY'
import os, subprocess, sys, time
start = time.monotonic()
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE)
vystup = p.stdout.read().decode().strip()
_, status, vyuziti = os.wait4(p.pid, 0)
if os.waitstatus_to_exitcode(status) != 0:
    sys.exit("failed: " + " ".join(sys.argv[1:]))
print(int((time.monotonic() - start) * 1000), vyuziti.ru_maxrss, vystup)
PY
)
    run=$(sed -n 's/.*run_ms=\([0-9]*\).*/\1/p' <<< "$radek")
    chk=$(sed -n 's/.*check_ms=\([0-9]*\).*/\1/p' <<< "$radek")
    g1=$(sed -n 's/.*check_gap_ms=\([0-9]*\).*/\1/p' <<< "$radek")
    g2=$(sed -n 's/.*run_gap_ms=\([0-9]*\).*/\1/p' <<< "$radek")
    if [ -z "$best_p" ] || [ "$run" -lt "$best_p" ]; then best_p=$run; check=$chk; fi
    [ "$kib" -gt "$peak" ] && peak=$kib
    [ "$g1" -gt "$gap" ] && gap=$g1
    [ "$g2" -gt "$gap" ] && gap=$g2
    echo "[$n rows] program: $radek (process ${ms} ms, peak ${kib} KiB)"
    cp "$db" "$out/shell.sqlite"
    start=$(date +%s%N)
    sqlite3 -batch -bail "$out/shell.sqlite" < "$out/plan.sql" >/dev/null
    s=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ -z "$best_s" ] || [ "$s" -lt "$best_s" ]; then best_s=$s; fi
  done
  if [ "$(sqlite3 "$out/program.sqlite" .dump | md5sum)" != "$(sqlite3 "$out/shell.sqlite" .dump | md5sum)" ]; then
    echo "the program's change and the shell's run of its SQL differ" >&2
    exit 1
  fi
  echo "[$n rows] run: program ${best_p} ms, sqlite3 shell ${best_s} ms; check of the values ${check} ms"
  last="$best_p $best_s $check $gap $peak"
done
read -r p s check gap peak <<< "$last"
echo "navrh_run_ratio=$(awk -v a="$p" -v b="$s" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')"
echo "navrh_check_ms=$check"
echo "navrh_gap_ms=$gap"
echo "navrh_peak_kib=$peak"
