#!/usr/bin/env bash
# Backup and restore benchmark: builds what is missing (Release, build-bench/
# or $BUILD_DIR), makes the 100,000- and 1,000,000-row databases if they are
# missing (bench/data/), and runs side by side, each a whole process, best
# time of $REPS:
#   - dump: the program's backup (bench_zaloha dump) against the sqlite3
#     shell's .dump of the same database;
#   - restore: the program's run of its own backup into a new database
#     (bench_zaloha run) against the shell's .read of the same file.
# Prints the times, the files' sizes and the peak memory (maximum resident
# set of the process) of every step for both sizes, so that it shows whether
# memory stays flat as the database grows, and ends with
#   dump_ratio=R     program's backup / shell's .dump (1,000,000 rows)
#   restore_ratio=R  program's run / shell's .read of the same file
#   dump_peak_kib=P restore_peak_kib=P  (the program's, 1,000,000 rows)
#   read_unclosed_trigger_ms=T  the statement reader over a CREATE TRIGGER
#                    without END in front of that dump (one statement, linear)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav generuj_db bench_zaloha
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Runs a command once: "<ms> <peak KiB>"; its output goes to the file $1
# ("-" for none).
mer() {
  python3 - "$@" <<'PY'
import os, subprocess, sys, time
cil = open(sys.argv[1], "wb") if sys.argv[1] != "-" else subprocess.DEVNULL
start = time.monotonic()
p = subprocess.Popen(sys.argv[2:], stdout=cil)
_, status, vyuziti = os.wait4(p.pid, 0)
ms = int((time.monotonic() - start) * 1000)
if os.waitstatus_to_exitcode(status) != 0:
    sys.exit("failed: " + " ".join(sys.argv[2:]))
print(ms, vyuziti.ru_maxrss)
PY
}

# The best time and the highest peak of $reps runs; "pred" is run before each.
nejlepsi() {
  local pred="$1"; shift
  local best="" peak=0 ms kib
  for _ in $(seq "$reps"); do
    eval "$pred"
    read -r ms kib < <(mer "$@")
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    if [ "$kib" -gt "$peak" ]; then peak=$kib; fi
  done
  echo "$best $peak"
}

for n in 100000 1000000; do
  db=$(databaze "$n")
  read -r pd_ms pd_kib < <(nejlepsi ":" - "$build/bin/bench_zaloha" dump "$db" "$out/program.sql")
  read -r sd_ms sd_kib < <(nejlepsi ":" "$out/shell.sql" sqlite3 -batch "$db" .dump)
  read -r pr_ms pr_kib < <(nejlepsi ":" - "$build/bin/bench_zaloha" run "$out/program.sqlite" "$out/program.sql")
  read -r sr_ms sr_kib < <(nejlepsi "rm -f '$out/shell.sqlite'" - sqlite3 -batch "$out/shell.sqlite" ".read $out/program.sql")
  rows_p=$(sqlite3 -batch "$out/program.sqlite" "SELECT count(*) FROM t")
  rows_s=$(sqlite3 -batch "$out/shell.sqlite" "SELECT count(*) FROM t")
  if [ "$rows_p" != "$n" ] || [ "$rows_s" != "$n" ]; then
    echo "restore lost rows: program $rows_p, shell $rows_s of $n" >&2
    exit 1
  fi
  echo "[$n rows] dump: program ${pd_ms} ms (peak ${pd_kib} KiB, $(stat -c %s "$out/program.sql") bytes)," \
       "sqlite3 .dump ${sd_ms} ms (peak ${sd_kib} KiB, $(stat -c %s "$out/shell.sql") bytes)"
  echo "[$n rows] restore of the program's file: program ${pr_ms} ms (peak ${pr_kib} KiB)," \
       "sqlite3 .read ${sr_ms} ms (peak ${sr_kib} KiB)"
  last="$pd_ms $sd_ms $pr_ms $sr_ms $pd_kib $pr_kib"
done
# The statement reader over a CREATE TRIGGER without its END in front of the
# 1,000,000-row dump: the rest of the file is one statement, read once.
{ printf 'CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1;\n'; cat "$out/program.sql"; } >"$out/trigger.sql"
cteni=$("$build/bin/bench_zaloha" cti - "$out/trigger.sql")
echo "[reader] unclosed trigger before the dump: $cteni"
read -r pd_ms sd_ms pr_ms sr_ms pd_kib pr_kib <<< "$last"
echo "dump_ratio=$(awk -v a="$pd_ms" -v b="$sd_ms" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')"
echo "restore_ratio=$(awk -v a="$pr_ms" -v b="$sr_ms" 'BEGIN{printf "%.2f", a/(b>0?b:1)}')"
echo "dump_peak_kib=$pd_kib restore_peak_kib=$pr_kib"
echo "read_unclosed_trigger_ms=$(echo "$cteni" | sed -nE 's/.*read_ms=([0-9]+).*/\1/p')"
