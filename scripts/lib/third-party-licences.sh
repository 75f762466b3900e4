#!/usr/bin/env bash
# Prints the THIRD-PARTY-LICENSES.txt of a release kit (LF line ends; vantor2-release writes CRLF
# into the Windows releases).
#     scripts/lib/third-party-licences.sh windows DEPS_DIR   # a Windows build's libraries
#     scripts/lib/third-party-licences.sh linux              # the Linux player's
# The Windows build links its libraries in, built from Debian 12's source packages into DEPS_DIR
# (scripts/lib/windows-deps.sh); the Linux player uses Debian's packages of them.
set -euo pipefail
kind=${1:?usage: third-party-licences.sh windows DEPS_DIR | linux}

# version PACKAGE: the installed Debian package's version, or "?" where it is not installed.
version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo '?'; }
# copyright TITLE FILE: one licence text, under a heading.
copyright() {
  printf '\n\n==== %s (%s) ====\n\n' "$1" "$2"
  cat "$2"
}

if [[ $kind == windows ]]; then
  deps=${2:?usage: third-party-licences.sh windows DEPS_DIR}
  dep() { awk -v p="$1" '$1 == p { print $2 }' "$deps/versions.txt"; }
  cat <<EOT
Third-party software in this release
====================================

vantor2-player.exe and the plug-in DLLs are linked statically with the libraries below, built
from Debian 12's source packages (versions as Debian gives them); libmpg123.dll is mpg123,
kept as a DLL of its own so that it can be replaced, as its licence (LGPL 2.1) asks. The full
copyright and licence texts follow, as each Debian source package states them.

| Library | Debian source version | Licence | In this release |
|---|---|---|---|
| SDL2 | $(dep libsdl2) | Zlib | vantor2-player.exe |
| libogg | $(dep libogg) | BSD-3-clause | vantor2-player.exe |
| libvorbis | $(dep libvorbis) | BSD-3-clause | vantor2-player.exe |
| libopenmpt | $(dep libopenmpt) | BSD-3-clause | vantor2-player.exe |
| mpg123 | $(dep mpg123) | LGPL-2.1 | libmpg123.dll |
| libzip | $(dep libzip) | BSD-3-clause | vantor2-player.exe |
| zlib (Debian's libz-mingw-w64) | $(version libz-mingw-w64-dev) | Zlib | vantor2-player.exe |
| stb_image (Debian's libstb) | $(version libstb-dev) | MIT or public domain | plugins/shader.dll |
| MinGW-w64 runtime, GCC's runtime libraries | $(version mingw-w64-common) / $(version gcc-mingw-w64-base) | MinGW-w64's (ZPL, MIT, public domain); GPL-3 with the GCC Runtime Library Exception | every .exe and .dll |

EOT
  for p in libsdl2 libogg libvorbis libopenmpt mpg123 libzip; do
    copyright "$p" "$deps/share/licenses/$p.copyright"
  done
  copyright zlib /usr/share/doc/libz-mingw-w64-dev/copyright
  copyright stb_image /usr/share/doc/libstb-dev/copyright
  copyright "MinGW-w64 runtime" /usr/share/doc/mingw-w64-common/copyright
  copyright "GCC runtime libraries" /usr/share/doc/gcc-mingw-w64-base/copyright
  exit 0
fi

[[ $kind == linux ]] || { echo "third-party-licences: expected windows or linux, found '$kind'" >&2; exit 2; }
# The libraries the player loads, by the Debian package that holds each, and the licence its
# copyright file gives; the plug-ins need OpenGL alone, and the shader plug-in has stb_image in it.
# Those a default desktop lacks travel in the release's lib/ (lib/release_bundle/ decides which).
libraries=(
  "SDL2|libsdl2-2.0-0|Zlib"
  "libopenmpt|libopenmpt0|BSD-3-clause"
  "libvorbis, libvorbisfile|libvorbisfile3|BSD-3-clause"
  "libogg|libogg0|BSD-3-clause"
  "mpg123|libmpg123-0|LGPL-2.1"
  "libzip|libzip4|BSD-3-clause"
  "FreeType|libfreetype6|FreeType licence or GPL-2"
  "Fontconfig|libfontconfig1|MIT-like"
  "GLU (Mesa's)|libglu1-mesa|SGI Free Software License B"
  "libXss (SDL's screen saver control)|libxss1|MIT (X11)"
  "libdecor (SDL's window decorations)|libdecor-0-0|MIT (Expat)"
  "libsamplerate (SDL's resampling)|libsamplerate0|BSD-2-clause"
  "stb_image|libstb-dev|MIT or public domain"
)
cat <<EOT
Third-party software in this release
====================================

vantor2-player uses the libraries below, as Debian 12 builds them (versions as Debian gives
them); those that a default desktop system lacks travel in lib/ beside the player, the others
are the system's own. plugins/shader.so has stb_image compiled in. The full copyright and
licence texts follow, as each Debian package states them.

| Library | Debian package | Version | Licence |
|---|---|---|---|
EOT
for row in "${libraries[@]}"; do
  IFS='|' read -r name package licence <<<"$row"
  echo "| $name | $package | $(version "$package") | $licence |"
done
for row in "${libraries[@]}"; do
  IFS='|' read -r name package licence <<<"$row"
  [[ -f /usr/share/doc/$package/copyright ]] && copyright "$name" "/usr/share/doc/$package/copyright"
done
exit 0
