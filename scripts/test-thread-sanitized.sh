#!/usr/bin/env bash
# Builds the sound library's and the music player's tests with ThreadSanitizer into build-tsan/
# and runs them. SDL's dummy audio driver plays in real time and discards the sound, so the
# library's audio thread renders while the tests call the library from theirs (the device tests
# choose their own driver). Any ThreadSanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tsan"
tests=(tests/audio/audio_test tests/audio/audio_device_test tests/sound/sound_test tests/sound/sound_device_test)
started=$SECONDS

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE_THREAD=ON \
  -DVANTOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${tests[@]##*/}"

export SDL_AUDIODRIVER=dummy
# halt_on_error: the first report ends the process; exitcode=87 keeps a report apart from a
# failed test (1) and from the address sanitizer run's 86.
export TSAN_OPTIONS="halt_on_error=1:exitcode=87:second_deadlock_stack=1"
status=0
for test in "${tests[@]}"; do
  log="$build/${test##*/}.log"
  # Each binary runs its cases one after another; the bound only keeps a hang from stalling
  # the run.
  if timeout 600 "$build/$test" >"$log" 2>&1; then
    echo "tsan: ${test##*/} passed"
  else
    code=$?
    cat "$log"
    case $code in
      87) echo "tsan: ${test##*/} FAILED: ThreadSanitizer report (log: $log)" ;;
      124) echo "tsan: ${test##*/} FAILED: still running after 600 s (log: $log)" ;;
      *) echo "tsan: ${test##*/} FAILED with exit code $code (log: $log)" ;;
    esac
    status=1
  fi
done
echo "tsan: done after $((SECONDS - started))s"
exit "$status"
