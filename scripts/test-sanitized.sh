#!/usr/bin/env bash
# Builds the player and every test with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite there. Any sanitizer report fails its test.
#
# Leaks that the system libraries under us keep at exit (Mesa, fontconfig, SDL) are listed, each
# with its reason, in tests/sanitizer/lsan.supp; the project's own code has none there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE=ON \
  -DVANTOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# halt_on_error: the first report ends the process, so the test fails on it. Plug-ins are never
# unloaded, so every leak has a symbolised stack (fast_unwind_on_malloc=0 gives full stacks for
# allocations made inside libraries built without frame pointers).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$build"
"$root/scripts/with-display.sh" ctest --output-on-failure --parallel "$(nproc)"
