#!/usr/bin/env bash
# Runs a Windows program under Wine, as the Windows build's tests do (CMake's
# CMAKE_CROSSCOMPILING_EMULATOR): the 64-bit loader itself, which runs 32-bit programs too in its
# WoW64 mode once scripts/lib/wine-i386.sh has fetched their DLLs (this machine has no 32-bit
# Wine); no debug output, no Mono or Gecko installers, and SDL's dummy audio driver unless another
# is asked for. The prefix is VANTOR_WINEPREFIX, by default build-windows/wine-prefix (made by
# scripts/lib/wine-session.sh).
#     scripts/lib/wine-run.sh build-windows/x86_64/vantor2-player.exe -w
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${VANTOR_WINEPREFIX:-$here/../../build-windows/wine-prefix}
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [[ -z ${WINEDLLPATH:-} ]]; then
  WINEDLLPATH=$("$here/wine-i386.sh" --cached)
  [[ -z $WINEDLLPATH ]] || export WINEDLLPATH
fi

exec "$WINELOADER" "$@"
