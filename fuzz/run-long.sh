#!/usr/bin/env bash
# Runs each fuzz target for a given time, one after the other, from the
# fuzz build (configured with clang++ and -DVELOTAMIX_FUZZ=ON).
#
#   fuzz/run-long.sh [SECONDS_PER_TARGET] [TARGET...]
#   fuzz/run-long.sh --runs=EXECUTIONS [TARGET...]
#
# SECONDS_PER_TARGET defaults to 600; --runs runs each target for that many
# executions instead, however long it takes. The targets default to all of them
# (every fuzz/fuzz_NAME.cpp). New inputs go to build-fuzz/fuzz/found/<target>/corpus,
# crashes to build-fuzz/fuzz/found/<target>/crashes/; the corpus in the sources
# is only read. Each target's last status line and its end are printed; the
# whole output is kept in found/<target>/last-run.log. Exits 1 when a target
# failed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELOTAMIX_FUZZ_BUILD_DIR:-$root/build-fuzz}
limit=-max_total_time=${1:-600}
case "${1:-}" in
  --runs=*) limit=-runs=${1#--runs=} ;;
esac
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for source in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name#fuzz_}")
  done
fi

cmake -S "$root" -B "$build" -DVELOTAMIX_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

failed=()
for target in "${targets[@]}"; do
  found=$build/fuzz/found/$target
  mkdir -p "$found/corpus" "$found/crashes"
  echo "== fuzz_$target ($limit)"
  if "$build/fuzz/fuzz_$target" "$limit" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$found/crashes/" "$found/corpus" \
    "$root/fuzz/corpus/$target/seeds" $(ls -d "$root/fuzz/corpus/$target/regressions" 2>/dev/null) \
    >"$found/last-run.log" 2>&1; then
    grep -E '^#[0-9]+' "$found/last-run.log" | tail -n 1
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' \
      "$found/last-run.log"
  else
    echo "fuzz_$target FAILED; see $found/last-run.log and $found/crashes/"
    grep -E 'ERROR|runtime error|SUMMARY' "$found/last-run.log" | head -n 5
    failed+=("$target")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  printf 'Failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
