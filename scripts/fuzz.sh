#!/usr/bin/env bash
# Fuzzes the demo file reader for the given number of seconds (default 60): every input is played
# as the player plays it, and taken through vantor2-demo's unbuild and build (tests/fuzz/).
#
#     scripts/fuzz.sh 600
#     scripts/fuzz.sh 60 --built     the fuzzer is built already (scripts/phases/test-sanitized.sh --build-only)
#
# Builds the fuzzer with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-asan/, the folder the sanitizer tests use (scripts/lib/configure-sanitized.sh), and runs it
# from the seeds in tests/fuzz/corpus/. New inputs it finds go to build-asan/corpus/, so the
# repository's corpus changes only by hand. A crash, leak, hang (10 s), memory use over 2 GB or
# failed check leaves its input in build-asan/artifacts/ and fails the script: add that file to
# tests/fuzz/corpus/ with a name that says what it found, fix the fault, and write a test for it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}

build="$root/build-asan"
if [[ "${2:-}" != --built ]]; then
  "$root/scripts/setup.sh"
  build=$("$root/scripts/lib/configure-sanitized.sh")
  source "$root/scripts/lib/compiler-cache.sh"
  cmake --build "$build" --target demo_file_fuzzer --parallel "$(nproc)"
fi

mkdir -p "$build/corpus" "$build/artifacts"
cd "$build"
echo "fuzz: demo file reader for ${seconds}s (progress in build-asan/fuzz.log)"
set +e
UBSAN_OPTIONS=print_stacktrace=1 ./tests/fuzz/demo_file_fuzzer \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -dict="$root/tests/fuzz/demo_file.dict" -artifact_prefix="$build/artifacts/" \
  -print_final_stats=1 "$build/corpus" "$root/tests/fuzz/corpus" >"$build/fuzz.log" 2>&1
status=$?
set -e
# Everything but the progress lines: the start, any finding with its stack, the final figures.
sed -e '/^###### Recommended dictionary/,/^###### End of recommended dictionary/d' \
  -e '/^#[0-9]/d' "$build/fuzz.log"
grep -e '^#[0-9].*DONE' "$build/fuzz.log" || true
exit "$status"
