#!/usr/bin/env bash
# Builds the tests that the sanitizers can tell something new about with clang's
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs them. Any sanitizer
# report fails its test.
#
# The tests are chosen by label (tests/CMakeLists.txt): the unit, reader, engine, plug-in and
# sound tests, and the end-to-end tests labelled e2e-sanitized (the player, the preview, the capture
# tool and a crashing plug-in through the real programs). Left out: the install test, the
# example demo played in real time and captured whole, the shader tests repeated on older
# shading languages, and the end-to-end tests whose code the in-process tests already run (the
# bad-input table and the fuzz corpus go through the reader and the round trip in process).
# Only those tests' targets are built.
#
# Leaks that the system libraries under us keep at exit (Mesa, fontconfig, SDL) are listed, each
# with its reason, in tests/sanitizer/lsan.supp; the project's own code has none there.
#
#     scripts/phases/test-sanitized.sh               builds, then runs the tests
#     scripts/phases/test-sanitized.sh --build-only  builds them and the fuzzer, which shares the build
#     scripts/phases/test-sanitized.sh --built       runs them on what is built
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
labels=(unit reader engine plug-in sound e2e-sanitized)
left_out='^repeat$'
started=$SECONDS

mode=${1:-}
build="$root/build-asan"
if [[ "$mode" != --built ]]; then
  build=$("$root/scripts/lib/configure-sanitized.sh")
  source "$root/scripts/lib/compiler-cache.sh"
  targets=()
  for label in "${labels[@]}"; do targets+=(--target "tests_$label"); done
  [[ "$mode" == --build-only ]] && targets+=(--target fuzzers)
  cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
  echo "asan: build done after $((SECONDS - started))s"
  [[ "$mode" == --build-only ]] && exit 0
fi

# Keeps Mesa's driver loaded until leak checking has named its frames (see keep_loaded.c). It is
# built without the sanitizers, since it is preloaded into every process of the run, and comes
# before the sanitizer runtime in the list of libraries, which is fine for a library that only
# replaces dlclose (verify_asan_link_order=0).
cc -shared -fPIC -O2 -o "$build/keep_loaded.so" "$root/tests/sanitizer/keep_loaded.c" -ldl
export LD_PRELOAD="$build/keep_loaded.so"

# halt_on_error: the first report ends the process, so the test fails on it; exitcode=86 keeps a
# report apart from the player's own exit code 1. intercept_tls_get_addr=0: the leak check at
# exit otherwise reads the dynamic thread-local blocks of threads that Mesa and SDL are still
# ending, and dies of SIGSEGV in its own thread suspender ("Tracer caught signal 11").
export ASAN_OPTIONS="halt_on_error=1:exitcode=86:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:verify_asan_link_order=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
cd "$build"
label_regex="^($(IFS='|'; echo "${labels[*]}"))\$"
"$root/scripts/lib/with-display.sh" ctest --output-on-failure --parallel "$(nproc)" -L "$label_regex" -LE "$left_out"
