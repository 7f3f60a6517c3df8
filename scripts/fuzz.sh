#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for the given number of seconds (default 30) on a copy of its seed corpus,
# so the committed corpus never grows. Fails when any target finds a crash, undefined
# behaviour, a leak, a timeout or a broken property; the reproducer is kept in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
# The targets CMake builds, one per line.
mapfile -t targets <fuzz/targets.txt

command -v clang++-14 >/dev/null || {
  echo "clang++-14 is missing (Debian packages clang-14 and libclang-rt-14-dev)" >&2
  exit 2
}
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14
fi
cmake --build build-fuzz --parallel "$(nproc)"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for target in "${targets[@]}"; do
  work="build-fuzz/run/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp fuzz/corpus/"$target"/* "$work/corpus/"
  log="$work/fuzz.log"
  echo "== $target: ${seconds} s"
  status=0
  ./build-fuzz/"$target" "$work/corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "$target: FINDING after ${runs:-?} inputs (exit $status)"
    grep -E "ERROR|runtime error|property violated|SUMMARY|Test unit written" "$log" | head -n 20 || true
    echo "   full log: $log"
  else
    echo "$target: ${runs:-?} inputs, no finding"
  fi
done

if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
