#!/usr/bin/env bash
# Builds the Windows releases of the example demo, a folder each that plays when
# vantor2-player.exe at its top is double-clicked:
#     build-windows/vantor2-player-<version>-win64.zip   (x86-64)
#     build-windows/vantor2-player-<version>-win32.zip   (x86)
# They are what vantor2-release makes of examples/demo: the player, the one library it loads
# (mpg123, a DLL for its licence), the example's data/ and its plug-ins as DLLs, LICENSE.txt,
# THIRD-PARTY-LICENSES.txt and README.txt. It installs what it needs, builds both architectures'
# release kits and the tool, and then plays each unpacked release to its end under Wine (exit 0),
# as a clean Windows would run it; PACKAGE_NO_PLAY=1 leaves that out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(vantor2_player VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || { echo "package-windows: no version in CMakeLists.txt" >&2; exit 1; }
"$root/scripts/setup.sh" "$root/scripts/lib/packages-windows.txt"

for arch in x86_64 i686; do
  "$root/scripts/phases/build-windows.sh" "$arch" vantor2-player example_plugins
done
"$root/scripts/build.sh" tools >/dev/null
name=vantor2-player-$version
"$root/build/vantor2-release" --win64 --win32 --name "$name" -o "$root/build-windows" "$root/examples/demo"
for bits in win64 win32; do
  unzip -l "$root/build-windows/$name-$bits.zip" | tail -n +4 | head -n -2 | awk '{ print "  " $4 }'
done

# Each release as a user gets it: unpacked anywhere, started in its folder, to its end, with
# none of Wine's own copies of the runtime DLLs that a clean Windows lacks (scripts/lib/wine-run.sh);
# the 32-bit one in Wine's WoW64 mode, where this machine runs 32-bit code.
if [[ ${PACKAGE_NO_PLAY:-0} != 1 ]]; then
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  (cd "$unpacked" && unzip -q "$root/build-windows/$name-win64.zip" && unzip -q "$root/build-windows/$name-win32.zip")
  "$root/scripts/lib/with-display.sh" bash -c '
    source "$1/scripts/lib/wine-session.sh"
    wine_session_start
    trap wine_session_end EXIT
    (cd "$2-win64" && VANTOR_WINE_NO_RUNTIMES=1 "$1/scripts/lib/wine-run.sh" vantor2-player.exe -w)
    echo "package-windows: the unpacked 64-bit release played the example to its end under Wine (exit 0)"
    if [[ $VANTOR_WOW64 == 1 ]]; then
      (cd "$2-win32" && VANTOR_WINE_NO_RUNTIMES=1 "$1/scripts/lib/wine-run.sh" vantor2-player.exe -w)
      echo "package-windows: the unpacked 32-bit release played the example to its end under Wine (exit 0)"
    else
      echo "package-windows: THE 32-BIT RELEASE WAS NOT PLAYED: no 32-bit code runs here" >&2
    fi' _ "$root" "$unpacked/$name"
fi
