#!/usr/bin/env bash
# Configures build-asan/: one clang build with AddressSanitizer and UndefinedBehaviorSanitizer and
# libFuzzer's coverage hooks, in which scripts/phases/test-sanitized.sh builds and runs the tests and
# scripts/fuzz.sh builds and runs the fuzzer. Prints the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-asan"
source "$root/scripts/lib/compiler-cache.sh"
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOR_SANITIZE=ON -DVANTOR_FUZZ=ON -DVANTOR_BUILD_BENCH=OFF "${compiler_cache_args[@]}" >/dev/null
echo "$build"
