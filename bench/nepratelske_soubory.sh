#!/usr/bin/env bash
# Hostile CSV and JSON files for the import (the sibling of
# nepratelske_xml.sh): a double quote that never closes, a line of 1,000,000
# fields, one field of 100 MB, bytes that are no text, an empty file, arrays
# nested 100,000 deep, a number beyond a double, a file cut short, one JSON
# string of 100 MB. Builds what is missing (Release, build-bench/ or
# $BUILD_DIR), makes each file in a scratch folder and loads it into the
# import's in-memory table in a process of its own, and prints per file: what
# the reader did (loaded, or refused with its message), the records loaded,
# the time and the peak memory the load added. Ends with
#   hostile_files_max_ms=T hostile_files_max_peak_kib=P
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/priprava.sh
sestav bench_nepratelske_soubory
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
max_ms=0
max_kib=0
for kind in csv_neukoncene_uvozovky csv_milion_poli csv_pole_100mb csv_ne_text csv_prazdny \
    json_vnoreni_100000 json_velke_cislo json_useknuty json_text_100mb; do
  case "$kind" in csv_*) file="$out/$kind.csv" ;; *) file="$out/$kind.json" ;; esac
  "$build/bin/bench_nepratelske_soubory" vyrob "$kind" "$file"
  line=$("$build/bin/bench_nepratelske_soubory" nacti "$file")
  rm -f "$file"
  echo "$kind: $line"
  ms=$(echo "$line" | sed -nE 's/.* ms=([0-9]+) .*/\1/p')
  kib=$(echo "$line" | sed -nE 's/.* peak_above_kib=([0-9]+) .*/\1/p')
  [ "$ms" -gt "$max_ms" ] && max_ms=$ms
  [ "$kib" -gt "$max_kib" ] && max_kib=$kib
done
echo "hostile_files_max_ms=$max_ms hostile_files_max_peak_kib=$max_kib"
