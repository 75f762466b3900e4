#!/usr/bin/env bash
# Builds the Windows releases of the example demo, a folder each that plays when
# vantor2-player.exe at its top is double-clicked:
#     build-windows/vantor2-player-<version>-win64.zip   (x86-64)
#     build-windows/vantor2-player-<version>-win32.zip   (x86)
# They are what vantor2-release makes of examples/demo: the player, the one library it loads
# (mpg123, a DLL for its licence), the example's data/ and its plug-ins as DLLs, LICENSE.txt,
# THIRD-PARTY-LICENSES.txt and README.txt. It installs what it needs, builds both architectures'
# release kits and the tool, and then plays the unpacked 64-bit release to its end under Wine
# (exit 0); PACKAGE_NO_PLAY=1 leaves that out.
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

# The 64-bit release as a user gets it: unpacked anywhere, started in its folder, to its end.
if [[ ${PACKAGE_NO_PLAY:-0} != 1 ]]; then
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  (cd "$unpacked" && unzip -q "$root/build-windows/$name-win64.zip")
  "$root/scripts/lib/with-display.sh" bash -c '
    source "$1/scripts/lib/wine-session.sh"
    wine_session_start
    trap wine_session_end EXIT
    cd "$2" && "$1/scripts/lib/wine-run.sh" vantor2-player.exe -w' _ "$root" "$unpacked/$name-win64"
  echo "package-windows: the unpacked 64-bit release played the example to its end under Wine (exit 0)"
fi
