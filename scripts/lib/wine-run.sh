#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine, as the Windows build's tests do (CMake's
# CMAKE_CROSSCOMPILING_EMULATOR): the 64-bit loader itself (this machine has no 32-bit Wine), no
# debug output, no Mono or Gecko installers, and SDL's dummy audio driver unless another is asked
# for. The prefix is VANTOR_WINEPREFIX, by default build-windows/wine-prefix (made by
# scripts/lib/wine-session.sh).
#     scripts/lib/wine-run.sh build-windows/x86_64/vantor2-player.exe -w
set -euo pipefail
export WINEPREFIX=${VANTOR_WINEPREFIX:-$(cd "$(dirname "$0")/../.." && pwd)/build-windows/wine-prefix}
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec "$WINELOADER" "$@"
