#!/usr/bin/env bash
# Builds everything and runs every test, under a virtual X server when no display is present:
# first the normal build (build/), then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), then the audio and music tests built with
# ThreadSanitizer (build-tsan/), then a one-minute fuzz run of the demo file reader (build-fuzz/).
# FUZZ_SECONDS changes the length of the fuzz run; 0 skips it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS

"$root/scripts/build.sh"
(cd "$root/build" && "$root/scripts/with-display.sh" ctest --output-on-failure --parallel "$(nproc)")
echo "test: normal build done after $((SECONDS - started))s"

"$root/scripts/test-sanitized.sh"
echo "test: sanitizer build done after $((SECONDS - started))s"

"$root/scripts/test-thread-sanitized.sh"
echo "test: thread sanitizer build done after $((SECONDS - started))s"

fuzz_seconds=${FUZZ_SECONDS:-60}
if [[ "$fuzz_seconds" -gt 0 ]]; then
  "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi
echo "test: all done after $((SECONDS - started))s"
