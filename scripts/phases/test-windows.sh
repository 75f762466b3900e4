#!/usr/bin/env bash
# The Windows part of the tests: builds the libraries (scripts/lib/windows-deps.sh, cached), the
# x86-64 build (build-windows/x86_64/) and the x86 build (build-windows/i686/), checks the x86
# plug-ins' exports (scripts/phases/check-windows-x86.sh), then, under one virtual X server and
# one wineserver: shows that runs without Wine's own runtime DLLs miss them
# (scripts/phases/check-wine-runtimes.sh), runs each build's tests under Wine (the x86 one in
# Wine's WoW64 mode), and compares each Windows player under Wine with the Linux player (the
# Linux build's tests labelled windows and windows-x86). A machine whose kernel runs no 32-bit
# code (the session's probe, scripts/lib/wine-session.sh) runs the x86-64 part alone, after a
# loud message: the x86 build is then built and its exports checked, and nothing of it is run.
#
# Exit status 3, after a loud message, when the MinGW or Wine packages cannot be installed; any
# other failure is a failure.
#
#     scripts/phases/test-windows.sh
#     VANTOR_TEST_NO_32BIT=1 scripts/phases/test-windows.sh --dry-run
#
# --dry-run, for tests of the phase itself: the same decisions (the probe's among them), and
# each step printed on standard error ("test-windows: step: ...") instead of run; it needs neither Wine nor a
# display when VANTOR_TEST_NO_32BIT=1 stands for a kernel without 32-bit code.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dry_run=0
if [[ ${1:-} == --dry-run ]]; then
  dry_run=1
  shift
fi

# step COMMAND...: runs one step of the phase, or says which in a dry run.
step() {
  if [[ $dry_run == 1 ]]; then
    local shown=("${@#"$root"/}")
    echo "test-windows: step: ${shown[*]}" >&2
    return 0
  fi
  "$@"
}

under_wine() {
  local build=$root/build-windows/$1
  # The DLLs beside the build's programs, for the tests in other folders.
  (cd "$build" && WINEPATH="Z:${build//\//\\}" ctest --output-on-failure --parallel "$(nproc)")
}
# compare LABEL: the Linux build's comparisons with one Windows player.
compare() { (cd "$root/build" && ctest --output-on-failure -L "^$1\$"); }
# The x86 comparison on an X server of its own (the tests read the screen).
compare_on_own_display() { (cd "$root/build" && env -u DISPLAY "$root/scripts/lib/with-display.sh" ctest --output-on-failure -L "^$1\$"); }

if [[ ${1:-} == --under-display ]]; then
  source "$root/scripts/lib/wine-session.sh"
  if [[ $dry_run == 1 ]]; then
    step wine_session_start
    wine_session_probe_wow64
  else
    wine_session_start
    trap wine_session_end EXIT
  fi
  step "$root/scripts/phases/check-wine-runtimes.sh" x86_64
  [[ $VANTOR_WOW64 != 1 ]] || step "$root/scripts/phases/check-wine-runtimes.sh" i686
  step under_wine x86_64
  [[ $VANTOR_WOW64 != 1 ]] || step under_wine i686
  # The two players' comparisons at once, each on an X server of its own (they read the screen),
  # with the one wineserver: most of their time is the example played in real time.
  status=0 x86_status=0
  if [[ $VANTOR_WOW64 == 1 ]]; then
    step compare_on_own_display windows-x86 >"$root/build/windows-x86-e2e.log" 2>&1 &
    x86_pid=$!
  fi
  step compare windows || status=$?
  if [[ $VANTOR_WOW64 == 1 ]]; then
    wait "$x86_pid" || x86_status=$?
    cat "$root/build/windows-x86-e2e.log"
  else
    echo "test-windows: THE X86 BUILD WAS NOT RUN (no 32-bit code runs here): its exports were checked alone" >&2
  fi
  [[ $status -ne 0 ]] || status=$x86_status
  exit "$status"
fi

if ! step "$root/scripts/setup.sh" "$root/scripts/lib/packages-windows.txt"; then
  echo "test-windows: ******************************************************************" >&2
  echo "test-windows: THE WINDOWS TESTS ARE SKIPPED: the MinGW-w64 and Wine packages" >&2
  echo "test-windows: (scripts/lib/packages-windows.txt) could not be installed." >&2
  echo "test-windows: ******************************************************************" >&2
  exit 3
fi

started=$SECONDS
took() { echo "test-windows: $1 after $((SECONDS - started))s"; }
for arch in x86_64 i686; do
  step "$root/scripts/lib/windows-deps.sh" "$arch" >/dev/null
done
took "dependencies ready (cached in ~/.cache/vantor2/windows-deps)"

step "$root/scripts/phases/build-windows.sh" x86_64
step "$root/scripts/phases/build-windows.sh" i686
# Also where the x86 build runs: a plug-in with the wrong calling convention may still seem to
# work there, each call leaving the stack 4 bytes off.
step "$root/scripts/phases/check-windows-x86.sh" "$root/build-windows/i686"
took "both builds done, the x86 plug-ins checked"

# The Linux build, told where the Windows players are, builds the tests labelled windows (the
# comparisons of the players, the releases made from the Windows kits) and the x86 comparison.
source "$root/scripts/lib/compiler-cache.sh"
step cmake -S "$root" -B "$root/build" -DVANTOR_WINDOWS_BUILD_DIR="$root/build-windows/x86_64" \
  -DVANTOR_WINDOWS_X86_BUILD_DIR="$root/build-windows/i686" >/dev/null
step cmake --build "$root/build" --parallel "$(nproc)" --target tests_windows windows_x86_player_e2e_test

if [[ $dry_run == 1 ]]; then
  # Its decisions need no display when no Wine runs.
  "$0" --dry-run --under-display
else
  "$root/scripts/lib/with-display.sh" "$0" --under-display
fi
took "the tests under Wine done"
