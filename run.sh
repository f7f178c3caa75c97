#!/usr/bin/env bash
# Installs what is missing, builds a Release build in build/ and starts Tabulomat.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tabulomat needs a display: start ./run.sh on a desktop, or under X virtual framebuffer: xvfb-run -a ./run.sh" >&2
  exit 2
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTABULOMAT_TESTS=OFF >/dev/null
cmake --build build --parallel "$(nproc)" >/dev/null
exec build/bin/tabulomat
