#!/usr/bin/env bash
# The Windows part of the tests: builds the libraries (scripts/lib/windows-deps.sh, cached), the
# x86-64 build (build-windows/x86_64/) and the x86 build (build-windows/i686/), then, under one
# virtual X server and one wineserver, runs the x86-64 build's tests under Wine, compares the
# Windows player under Wine with the Linux player (the Linux build's tests labelled windows),
# and checks the x86 plug-ins without running them (scripts/phases/check-windows-x86.sh: this machine
# runs no 32-bit code).
#
# Exit status 3, after a loud message, when the MinGW or Wine packages cannot be installed; any
# other failure is a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

if [[ ${1:-} == --under-display ]]; then
  source "$root/scripts/lib/wine-session.sh"
  wine_session_start
  trap wine_session_end EXIT
  # The DLLs beside the build's programs, for the tests in other folders.
  build=$root/build-windows/x86_64
  (cd "$build" && WINEPATH="Z:${build//\//\\}" ctest --output-on-failure --parallel "$(nproc)")
  (cd "$root/build" && ctest --output-on-failure -L windows)
  exit 0
fi

if ! "$root/scripts/setup.sh" "$root/scripts/lib/packages-windows.txt"; then
  echo "test-windows: ******************************************************************" >&2
  echo "test-windows: THE WINDOWS TESTS ARE SKIPPED: the MinGW-w64 and Wine packages" >&2
  echo "test-windows: (scripts/lib/packages-windows.txt) could not be installed." >&2
  echo "test-windows: ******************************************************************" >&2
  exit 3
fi

started=$SECONDS
step() { echo "test-windows: $1 after $((SECONDS - started))s"; }
for arch in x86_64 i686; do
  "$root/scripts/lib/windows-deps.sh" "$arch" >/dev/null
done
step "dependencies ready (cached in ~/.cache/vantor2/windows-deps)"

"$root/scripts/phases/build-windows.sh" x86_64
"$root/scripts/phases/build-windows.sh" i686 vantor2-player vantor2-inspect vantor2-demo example_plugins test_plugins
"$root/scripts/phases/check-windows-x86.sh" "$root/build-windows/i686"
step "both builds done, the x86 plug-ins checked"

# The Linux build, told where the Windows player is, builds the tests labelled windows (the
# comparison of the players, the releases made from the Windows kits).
source "$root/scripts/lib/compiler-cache.sh"
cmake -S "$root" -B "$root/build" -DVANTOR_WINDOWS_BUILD_DIR="$root/build-windows/x86_64" >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target tests_windows

"$root/scripts/lib/with-display.sh" "$0" --under-display
step "the tests under Wine done"
