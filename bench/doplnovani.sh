#!/usr/bin/env bash
# Completion in the real window on 1,000 tables of 20 columns: builds what is
# missing (Release, build-bench/), makes bench/data/doplnovani_1000x20.sqlite
# when it is missing, and measures from the key to the first paint of the
# list (the median of $REPS tries each): the first Ctrl+Space, which reads the
# names (schema_ms); a dot behind an alias, three letters of a table, three
# letters with no table named, Ctrl+Space with nothing begun; a letter typed
# while a long list is open (key_ms). Ends with completion_ms=… (the worst of
# the lists after the names are read; target: 50 ms).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav bench_doplnovani
export QT_QPA_PLATFORM=offscreen
b="$build/bin/bench_doplnovani"
db=bench/data/doplnovani_1000x20.sqlite
mkdir -p bench/data
[ -s "$db" ] || "$b" vyrob "$db"
echo "load: $(uptime | sed 's/.*load average: //')"
"$b" mer "$db" "${REPS:-5}"
