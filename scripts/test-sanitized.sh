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

# Keeps every library loaded until leak checking has named its frames (see keep_loaded.c). It is
# built without the sanitizers, since it is preloaded into every process of the run, and comes
# before the sanitizer runtime in the list of libraries, which is fine for a library that only
# replaces dlclose (verify_asan_link_order=0).
cc -shared -fPIC -O2 -o "$build/keep_loaded.so" "$root/tests/sanitizer/keep_loaded.c"
export LD_PRELOAD="$build/keep_loaded.so"

# halt_on_error: the first report ends the process, so the test fails on it; exitcode=86 keeps a
# report apart from the player's own exit code 1.
export ASAN_OPTIONS="halt_on_error=1:exitcode=86:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
cd "$build"
"$root/scripts/with-display.sh" ctest --output-on-failure --parallel "$(nproc)"
