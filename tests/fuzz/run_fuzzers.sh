#!/usr/bin/env bash
# Runs every plug-in's fuzzer for a fixed time, starting from the corpus kept
# in the repository, several at once. Any finding fails the run; its input is
# printed (base64) and kept in BUILD/fuzz-runs/NAME/ so that it can join
# tests/fuzz/corpus as a regression case.
#
#   tests/fuzz/run_fuzzers.sh BUILD_DIR [SECONDS_EACH] [AT_ONCE]
set -euo pipefail

build=$(cd "$1" && pwd)
seconds=${2:-20}
at_once=${3:-4}
corpus=$(cd "$(dirname "$0")" && pwd)/corpus
out=$build/fuzz-runs
rm -rf "$out"
mkdir -p "$out"

run_one() {
  local name=$1 dir=$out/$1
  mkdir -p "$dir/new"
  # Two threads per library, so frames large enough are spread over a
  # worker too. The plug-ins' messages go nowhere.
  if OMP_NUM_THREADS=2 "$build/tests/fuzz/nym_fuzz" --plugin="$build/plugins/$name.so" \
      -max_total_time="$seconds" -timeout=10 -close_fd_mask=2 -print_final_stats=1 \
      -artifact_prefix="$dir/" "$dir/new" "$corpus" >"$dir/log" 2>&1; then
    echo ok >"$dir/result"
  else
    echo failed >"$dir/result"
  fi
}
export -f run_one
export build out seconds corpus

names=()
for lib in "$build"/plugins/*.so; do names+=("$(basename "$lib" .so)"); done
printf '%s\n' "${names[@]}" | xargs -P "$at_once" -I{} bash -c 'run_one {}'

passed=0
failed=0
for name in "${names[@]}"; do
  dir=$out/$name
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log" | tail -1)
  if [ "$(cat "$dir/result")" = ok ]; then
    passed=$((passed + 1))
    echo "fuzz $name: ${runs:-?} executions in ${secs:-?} s, no finding"
  else
    failed=$((failed + 1))
    echo "fuzz $name: FINDING"
    grep -v '^Nym_Multi' "$dir/log" | tail -40
    for f in "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*; do
      [ -e "$f" ] || continue
      echo "input $(basename "$f") (base64; add it to tests/fuzz/corpus as a regression case):"
      base64 -w0 "$f"
      echo
    done
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
