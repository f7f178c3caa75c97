#!/usr/bin/env bash
# Installs what is missing, builds Tabulomat with its tests (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-tests/ and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
log=$(mktemp)
# Ninja, lld and line tables only (-g1, enough for the sanitizers' reports)
# keep the build short; a folder made earlier by another generator is made anew.
if [ -f build-tests/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build-tests/CMakeCache.txt; then
  rm -rf build-tests
fi
if ! { cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DTABULOMAT_TESTS=ON -DTABULOMAT_SANITIZE=ON &&
       cmake --build build-tests --parallel "$(nproc)"; } >"$log" 2>&1; then
  grep -E -B2 -A6 'error|Error' "$log" | head -80 || tail -40 "$log"
  echo "Build failed." >&2
  exit 1
fi
cd build-tests
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" "$@"
