#!/usr/bin/env bash
# Builds the sound library's and the music player's tests (label sound, tests/CMakeLists.txt),
# and the controller tracks' library test (evaluations from several threads at once), with
# ThreadSanitizer into build-tsan/ and runs them. SDL's dummy audio driver plays in real
# time and discards the sound, so the library's audio thread renders while the tests call the
# library from theirs (the device tests choose their own driver). Any ThreadSanitizer report
# fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-tsan"
started=$SECONDS

source "$root/scripts/lib/compiler-cache.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE_THREAD=ON \
  -DVANTOR_BUILD_BENCH=OFF "${compiler_cache_args[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tests_sound controllers_test
echo "tsan: build done after $((SECONDS - started))s"

export SDL_AUDIODRIVER=dummy
# halt_on_error: the first report ends the process; exitcode=87 keeps a report apart from a
# failed test (1) and from the address sanitizer run's 86.
export TSAN_OPTIONS="halt_on_error=1:exitcode=87:second_deadlock_stack=1"
status=0
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" -L '^sound$') || status=$?
(cd "$build" && ctest --output-on-failure -R '^controllers_library$') || status=$?
echo "tsan: done after $((SECONDS - started))s"
exit "$status"
