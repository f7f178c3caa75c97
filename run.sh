#!/usr/bin/env bash
# Installs what is missing, builds a Release build in build/ and starts Tabulomat.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTABULOMAT_TESTS=OFF >/dev/null
cmake --build build --parallel "$(nproc)" >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tabulomat needs a display: start ./run.sh on a desktop, or without one under Xvfb: xvfb-run -a ./run.sh (Debian package xvfb)." >&2
  exit 2
fi
exec build/bin/tabulomat
