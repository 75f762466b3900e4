#!/usr/bin/env bash
# Builds the Windows releases of the example demo, a folder each that plays when
# vantor2-player.exe at its top is double-clicked:
#     build-windows/vantor2-player-<version>-win64.zip   (x86-64)
#     build-windows/vantor2-player-<version>-win32.zip   (x86)
# Each holds the player, the one library it loads (mpg123, a DLL for its licence), the example's
# data/ and its plug-ins as DLLs, LICENSE.txt and THIRD-PARTY-LICENSES.txt. It installs what it
# needs, builds both architectures, and then plays each unpacked release to its end under Wine
# (exit 0), as a clean Windows would run it; PACKAGE_NO_PLAY=1 leaves that out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(vantor2_player VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || { echo "package-windows: no version in CMakeLists.txt" >&2; exit 1; }
"$root/scripts/setup.sh" "$root/scripts/lib/packages-windows.txt"

# licences DEPS: the third-party licence file of a release, from the dependency folder.
licences() {
  local deps=$1
  cat <<EOF
Third-party software in this release
====================================

vantor2-player.exe and the plug-in DLLs are linked statically with the libraries below, built
from Debian 12's source packages (versions as Debian gives them); libmpg123.dll is mpg123,
kept as a DLL of its own so that it can be replaced, as its licence (LGPL 2.1) asks. The full
copyright and licence texts follow, as each Debian source package states them.

| Library | Debian source version | Licence | In this release |
|---|---|---|---|
| SDL2 | $(awk '$1 == "libsdl2" { print $2 }' "$deps/versions.txt") | Zlib | vantor2-player.exe |
| libogg | $(awk '$1 == "libogg" { print $2 }' "$deps/versions.txt") | BSD-3-clause | vantor2-player.exe |
| libvorbis | $(awk '$1 == "libvorbis" { print $2 }' "$deps/versions.txt") | BSD-3-clause | vantor2-player.exe |
| libopenmpt | $(awk '$1 == "libopenmpt" { print $2 }' "$deps/versions.txt") | BSD-3-clause | vantor2-player.exe |
| mpg123 | $(awk '$1 == "mpg123" { print $2 }' "$deps/versions.txt") | LGPL-2.1 | libmpg123.dll |
| libzip | $(awk '$1 == "libzip" { print $2 }' "$deps/versions.txt") | BSD-3-clause | vantor2-player.exe |
| zlib (Debian's libz-mingw-w64) | $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev) | Zlib | vantor2-player.exe |
| stb_image (Debian's libstb) | $(dpkg-query -W -f='${Version}' libstb-dev) | MIT or public domain | plugins/shader.dll |
| MinGW-w64 runtime, GCC's runtime libraries | $(dpkg-query -W -f='${Version}' mingw-w64-common) / $(dpkg-query -W -f='${Version}' gcc-mingw-w64-base) | MinGW-w64's (ZPL, MIT, public domain); GPL-3 with the GCC Runtime Library Exception | every .exe and .dll |

EOF
  local p
  for p in libsdl2 libogg libvorbis libopenmpt mpg123 libzip; do
    printf '\n\n==== %s (debian/copyright of the source package) ====\n\n' "$p"
    cat "$deps/share/licenses/$p.copyright"
  done
  printf '\n\n==== zlib (/usr/share/doc/libz-mingw-w64-dev/copyright) ====\n\n'
  cat /usr/share/doc/libz-mingw-w64-dev/copyright
  printf '\n\n==== stb_image (/usr/share/doc/libstb-dev/copyright) ====\n\n'
  cat /usr/share/doc/libstb-dev/copyright
  printf '\n\n==== MinGW-w64 runtime (/usr/share/doc/mingw-w64-common/copyright) ====\n\n'
  cat /usr/share/doc/mingw-w64-common/copyright
  printf '\n\n==== GCC runtime libraries (/usr/share/doc/gcc-mingw-w64-base/copyright) ====\n\n'
  cat /usr/share/doc/gcc-mingw-w64-base/copyright
}

for arch in x86_64 i686; do
  case $arch in x86_64) bits=win64 ;; i686) bits=win32 ;; esac
  triple=$arch-w64-mingw32
  "$root/scripts/phases/build-windows.sh" "$arch" vantor2-player example_demo
  build=$root/build-windows/$arch
  deps=$(grep '^VANTOR_WINDOWS_DEPS:' "$build/CMakeCache.txt" | cut -d= -f2-)
  name=vantor2-player-$version-$bits
  stage=$root/build-windows/package/$name
  rm -rf "$stage"
  mkdir -p "$stage/plugins"
  cp "$build/vantor2-player.exe" "$deps/bin/libmpg123.dll" "$stage/"
  "$triple-strip" "$stage/vantor2-player.exe" "$stage/libmpg123.dll"
  cp -r "$build/example-demo/data" "$stage/data"
  cp "$build"/example-demo/plugins/{gradient,stars,box,text,fade,shader}.dll "$stage/plugins/"
  "$triple-strip" "$stage"/plugins/*.dll
  # Windows' own line ends for the texts a user opens with Notepad.
  sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
  licences "$deps" | sed 's/$/\r/' >"$stage/THIRD-PARTY-LICENSES.txt"
  rm -f "$root/build-windows/$name.zip"
  (cd "$root/build-windows/package" && zip -qr9 "$root/build-windows/$name.zip" "$name")
  echo "package-windows: build-windows/$name.zip"
  unzip -l "$root/build-windows/$name.zip" | tail -n +4 | head -n -2 | awk '{ print "  " $4 }'
done

# Each release as a user gets it: unpacked anywhere, started in its folder, to its end, with
# none of Wine's own copies of the runtime DLLs that a clean Windows lacks (scripts/lib/wine-run.sh);
# the 32-bit one in Wine's WoW64 mode, where this machine runs 32-bit code.
if [[ ${PACKAGE_NO_PLAY:-0} != 1 ]]; then
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  (cd "$unpacked" && unzip -q "$root/build-windows/vantor2-player-$version-win64.zip" &&
    unzip -q "$root/build-windows/vantor2-player-$version-win32.zip")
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
    fi' _ "$root" "$unpacked/vantor2-player-$version"
fi
