#!/usr/bin/env bash
# Installs what is missing, builds Tabulomat with its tests (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-tests/ and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
log=$(mktemp)
if ! { cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DTABULOMAT_TESTS=ON -DTABULOMAT_SANITIZE=ON &&
       cmake --build build-tests --parallel "$(nproc)"; } >"$log" 2>&1; then
  grep -E -B2 -A6 'error|Error' "$log" | head -80 || tail -40 "$log"
  echo "Build failed." >&2
  exit 1
fi
cd build-tests
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
