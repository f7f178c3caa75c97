#!/usr/bin/env bash
# Hostile XML files for the import: billion laughs, an external entity naming
# a local file, one text node of 100 MB, 1,000,000 empty records, nesting
# 100,000 deep, bytes that are not UTF-8. Builds what is missing (Release,
# build-bench/ or $BUILD_DIR), makes each file in a scratch folder and loads
# it into the import's in-memory table in a process of its own, and prints
# per file: what the reader did (loaded, or refused with its message), the
# records loaded, the time and the peak memory the load added. Ends with
#   hostile_max_ms=T hostile_max_peak_kib=P
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav bench_nepratelske_soubory
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
max_ms=0
max_kib=0
for kind in miliarda_smichu externi_entita text_100mb milion_zaznamu vnoreni_100000 neplatne_utf8; do
  file="$out/$kind.xml"
  "$build/bin/bench_nepratelske_soubory" vyrob "$kind" "$file"
  line=$("$build/bin/bench_nepratelske_soubory" nacti "$file")
  rm -f "$file"
  echo "$kind: $line"
  ms=$(echo "$line" | sed -nE 's/.* ms=([0-9]+) .*/\1/p')
  kib=$(echo "$line" | sed -nE 's/.* peak_above_kib=([0-9]+) .*/\1/p')
  [ "$ms" -gt "$max_ms" ] && max_ms=$ms
  [ "$kib" -gt "$max_kib" ] && max_kib=$kib
done
echo "hostile_max_ms=$max_ms hostile_max_peak_kib=$max_kib"
