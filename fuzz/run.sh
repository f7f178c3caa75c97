#!/usr/bin/env bash
# Fuzzing: installs clang and libFuzzer when missing (scripts/install-deps.sh
# --fuzz), builds the fuzz targets with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (or $BUILD_DIR), and runs every
# target for SECONDS seconds (default 60), starting from its seed corpus in
# fuzz/korpus/<target>/ and the findings kept in fuzz/nalezy/<target>/. A target that crashes (a broken property, a
# sanitizer report, a timeout, too much memory) is started again for the rest
# of its time; each crash is counted and its input kept in
# $BUILD_DIR/nalezy/. Prints the executions and crashes per target and ends
# with "fuzz_execs=N fuzz_crashes=M".
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
sekund="${1:-60}"
shift || true
./scripts/install-deps.sh --fuzz
build="${BUILD_DIR:-build-fuzz}"
cile=("$@")
if [ ${#cile[@]} -eq 0 ]; then
  cile=(fuzz_komentare fuzz_typ_pole fuzz_prevod fuzz_export fuzz_cteni_xml fuzz_historie fuzz_cteni_csv
    fuzz_cteni_json fuzz_databaze)
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABULOMAT_FUZZ=ON &&
       cmake --build "$build" --parallel 2 --target "${cile[@]}"; } >"$log" 2>&1; then
  grep -E -B2 -A6 'error|Error' "$log" | head -80 || tail -40 "$log"
  echo "Build failed." >&2
  exit 1
fi

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
vsech=0
padu=0
for cil in "${cile[@]}"; do
  prace="$build/korpus/$cil"
  nalezy="$build/nalezy"
  mkdir -p "$prace" "$nalezy"
  # Database files are bigger than the texts of the other targets.
  delka=4096
  [ "$cil" = fuzz_databaze ] && delka=65536
  # The findings kept in the repository start the run too.
  ulozene=""
  [ -d "fuzz/nalezy/$cil" ] && ulozene="fuzz/nalezy/$cil"
  zbyva=$sekund
  behu=0
  pad=0
  while [ "$zbyva" -gt 0 ]; do
    zacatek=$(date +%s)
    vystup="$build/$cil.log"
    set +e
    "$build/bin/$cil" -max_total_time="$zbyva" -timeout=25 -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -max_len="$delka" -print_final_stats=1 -artifact_prefix="$nalezy/$cil-" \
      "$prace" "fuzz/korpus/$cil" ${ulozene:+"$ulozene"} >"$vystup" 2>&1
    kod=$?
    set -e
    # The executions of this start: the final statistics, or after a crash
    # the last progress line.
    n=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$vystup" | tail -1)
    if [ -z "$n" ]; then
      n=$(sed -nE 's/^#([0-9]+)[[:space:]].*/\1/p' "$vystup" | tail -1)
    fi
    behu=$((behu + ${n:-0}))
    if [ "$kod" -ne 0 ]; then
      pad=$((pad + 1))
      cp "$vystup" "$nalezy/$cil-pad$pad.log"
      echo "  $cil crashed (exit $kod); its log: $nalezy/$cil-pad$pad.log" >&2
    fi
    ubehlo=$(( $(date +%s) - zacatek ))
    zbyva=$(( zbyva - (ubehlo > 0 ? ubehlo : 1) ))
  done
  echo "$cil: executions=$behu crashes=$pad"
  vsech=$((vsech + behu))
  padu=$((padu + pad))
done
echo "fuzz_execs=$vsech fuzz_crashes=$padu"
