# Sourced by the benchmark scripts from the repository root. Sets
#   build  the Release build folder (build-bench/, or $BUILD_DIR)
#   reps   the repetitions of each timed step ($REPS, default 3)
# and gives
#   sestav TARGET...  installs what is missing and builds those targets
#   databaze ROWS     makes bench/data/t<ROWS>.sqlite when it is missing and
#                     prints its path
build="${BUILD_DIR:-build-bench}"
reps="${REPS:-3}"

sestav() {
  ./scripts/install-deps.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTABULOMAT_BENCH=ON >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target "$@" >/dev/null
}

databaze() {
  local db="bench/data/t$1.sqlite"
  mkdir -p bench/data
  [ -s "$db" ] || "$build/bin/generuj_db" "$db" "$1" >&2
  echo "$db"
}
