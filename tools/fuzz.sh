#!/usr/bin/env bash
# `make fuzz`: builds every fuzz target (fuzz-targets.txt of build-fuzz/,
# written by CMake) with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, lays out each one's starting corpus, and runs
# each for FUZZ_SECONDS, FUZZ_JOBS targets at a time, each going on past a
# finding, its inputs up to the length its target names (-max_len: what
# its reader really gets) and each input within the time its target
# names (-timeout). FUZZ_TARGETS (names, space apart) picks some.
# Findings land in build-fuzz/findings/<target>/; the run ends with a line
# per target and fails when any target found something.
#
# AddressSanitizer keeps what is freed in a quarantine of 256 MB, which
# would count against the 600 MB an input may take in all: a small one
# leaves that to the readers.
set -euo pipefail
cd "$(dirname "$0")/.."

: "${FUZZ_SECONDS:=1200}"
: "${FUZZ_JOBS:=$(nproc)}"
: "${FUZZ_TARGETS:=}"
: "${JOBS:=$(nproc)}"
build=build-fuzz

bash tools/setup-deps.sh clang-14 libclang-rt-14-dev
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DKORV_FUZZ=ON -DKORV_BENCH=OFF >/dev/null
cmake --build "$build" -j "$JOBS" --target korv_fuzzers

list=()
while IFS='|' read -r name seeds writer maxlen timeout; do
  [ -n "$name" ] || continue
  if [ -n "$FUZZ_TARGETS" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  list+=("$name|$seeds|$writer|$maxlen|$timeout")
done < "$build/fuzz-targets.txt"
if [ ${#list[@]} -eq 0 ]; then
  echo "ファズ対象がありません（FUZZ_TARGETS=$FUZZ_TARGETS）。" >&2
  exit 1
fi

root=$(pwd)/$build
run_one() {
  IFS='|' read -r name seeds writer maxlen timeout <<< "$1"
  local corpus="$root/corpus/$name" findings="$root/findings/$name"
  mkdir -p "$corpus" "$findings"
  [ -z "$writer" ] || "$root/bin/$writer" "$corpus"
  local dirs=("$corpus")
  [ -z "$seeds" ] || dirs+=("$seeds")
  cd "$findings"
  ASAN_OPTIONS=quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1 \
    "$root/bin/$name" -rss_limit_mb=600 -timeout="$timeout" -max_len="$maxlen" \
    -max_total_time="$FUZZ_SECONDS" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
    "${dirs[@]}" > "$root/findings/$name.log" 2>&1 || true
}
export -f run_one
export root FUZZ_SECONDS

printf '%s\n' "${list[@]}" | xargs -P "$FUZZ_JOBS" -I{} bash -c 'run_one "$@"' _ {}

status=0
for entry in "${list[@]}"; do
  name=${entry%%|*}
  found=$(find "$root/findings/$name" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'oom-*' -o -name 'timeout-*' -o -name 'leak-*' \) | wc -l)
  echo "$name: $found findings ($root/findings/$name)"
  [ "$found" -eq 0 ] || status=1
done
exit $status
