#!/usr/bin/env bash
# Builds everything and runs every test, under a virtual X server when no display is present:
# first the normal build (build/, gcc), then, in one clang build (build-asan/), the tests that
# AddressSanitizer and UndefinedBehaviorSanitizer check (chosen by label, see
# scripts/phases/test-sanitized.sh), then the audio and music tests built with ThreadSanitizer
# (build-tsan/), with a one-minute fuzz run of the demo file reader (build-asan/ again) beside
# those two, then the example's Linux release played in a clean Debian root
# (scripts/phases/test-linux-release.sh; skipped, loudly, when no such root can be made or
# entered), then the Windows builds and their tests under Wine (scripts/phases/test-windows.sh;
# skipped, loudly, only when the MinGW and Wine packages cannot be installed).
# FUZZ_SECONDS changes the length of the fuzz run; 0 skips it. Compiles through ccache when it
# is installed (scripts/lib/compiler-cache.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS
phase_started=$SECONDS
phase_cpu_started=0

# CPU seconds (user and system) of every command this script has waited for so far, from the
# kernel's count for this shell's children.
clock_ticks=$(getconf CLK_TCK)
cpu_seconds() {
  local -a stat
  read -ra stat </proc/$$/stat
  echo $(((stat[15] + stat[16]) / clock_ticks))
}

# A phase's line: the time since the start, then the phase's own wall and CPU time; on a loaded
# machine the CPU time says more about the work than the wall time does.
phase_done() {
  local cpu
  cpu=$(cpu_seconds)
  echo "test: $1 done after $((SECONDS - started))s ($((SECONDS - phase_started))s, CPU $((cpu - phase_cpu_started))s)"
  phase_started=$SECONDS
  phase_cpu_started=$cpu
}

"$root/scripts/build.sh"
phase_done "normal build"
# The tests labelled windows need the Windows build: the Windows phase runs them.
(cd "$root/build" && "$root/scripts/lib/with-display.sh" ctest --output-on-failure --parallel "$(nproc)" -LE windows)
phase_done "normal tests"

"$root/scripts/phases/test-sanitized.sh" --build-only
phase_done "sanitizer build"

# The fuzzer takes one core for a fixed time: it runs beside the sanitizer tests, not after them.
fuzz_seconds=${FUZZ_SECONDS:-60}
fuzz_pid=
if [[ "$fuzz_seconds" -gt 0 ]]; then
  "$root/scripts/fuzz.sh" "$fuzz_seconds" --built >"$root/build-asan/fuzz-run.log" 2>&1 &
  fuzz_pid=$!
  trap 'kill "$fuzz_pid" 2>/dev/null || true' EXIT
fi

"$root/scripts/phases/test-sanitized.sh" --built
phase_done "sanitizer tests"

"$root/scripts/phases/test-thread-sanitized.sh"
phase_done "thread sanitizer build and tests"

if [[ -n "$fuzz_pid" ]]; then
  fuzz_status=0
  wait "$fuzz_pid" || fuzz_status=$?
  trap - EXIT
  cat "$root/build-asan/fuzz-run.log"
  [[ "$fuzz_status" -eq 0 ]] || { echo "test: fuzzing FAILED (exit $fuzz_status)"; exit "$fuzz_status"; }
  phase_done "fuzzing (its last part, beside the tests)"
fi
linux_release_status=0
"$root/scripts/phases/test-linux-release.sh" || linux_release_status=$?
if [[ $linux_release_status -eq 3 ]]; then
  echo "test: LINUX RELEASE PHASE SKIPPED (no clean root could be made or entered here)"
elif [[ $linux_release_status -ne 0 ]]; then
  exit "$linux_release_status"
fi
phase_done "Linux release in a clean root"
windows_status=0
"$root/scripts/phases/test-windows.sh" || windows_status=$?
if [[ $windows_status -eq 3 ]]; then
  echo "test: WINDOWS PHASE SKIPPED (the MinGW and Wine packages could not be installed)"
elif [[ $windows_status -ne 0 ]]; then
  exit "$windows_status"
fi
phase_done "Windows builds and tests"
echo "test: all done after $((SECONDS - started))s"
