#!/usr/bin/env bash
# Runs a Windows program under Wine, as the Windows build's tests do (CMake's
# CMAKE_CROSSCOMPILING_EMULATOR): the 64-bit loader itself, which runs 32-bit programs too in its
# WoW64 mode once scripts/lib/wine-i386.sh has fetched their DLLs (this machine has no 32-bit
# Wine); no debug output, no Mono or Gecko installers, and SDL's dummy audio driver unless another
# is asked for. The prefix is VANTOR_WINEPREFIX, by default build-windows/wine-prefix (made by
# scripts/lib/wine-session.sh).
#     scripts/lib/wine-run.sh build-windows/x86_64/vantor2-player.exe -w
#     VANTOR_WINE_NO_RUNTIMES=1 scripts/lib/wine-run.sh vantor2-player.exe
#
# VANTOR_WINE_NO_RUNTIMES=1 runs the program as a clean Windows would: Wine's own copies of the
# C and C++ runtimes and the DirectX extras that Windows does not ship (those come with their
# redistributable installers) are never loaded, so a program that needs one fails to start
# unless it brings the DLL itself. Status 53 (Wine's "DLL not found", 0xC0000135) then; with
# WINEDEBUG unset to its default the missing DLL is named.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${VANTOR_WINEPREFIX:-$(cd "$here/../.." && pwd)/build-windows/wine-prefix}
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [[ -z ${WINEDLLPATH:-} ]]; then
  WINEDLLPATH=$("$here/wine-i386.sh" --cached)
  [[ -z $WINEDLLPATH ]] || export WINEDLLPATH
fi

if [[ ${VANTOR_WINE_NO_RUNTIMES:-0} == 1 ]]; then
  # Windows 10 has msvcrt, msvcirt, ucrtbase, msvcp60, msvcp_win, atl, xinput1_4, xinput9_1_0,
  # xaudio2_8 and xaudio2_9 of its own: those stay. "n" (native only) rather than "d": a copy
  # that the program brings beside itself still loads, as it would on Windows.
  runtimes=(
    msvcr70 msvcr71 msvcr80 msvcr90 msvcr100 msvcr110 msvcr120 msvcr120_app msvcrtd
    msvcp70 msvcp71 msvcp80 msvcp90 msvcp100 msvcp110 msvcp120 msvcp120_app
    msvcp140 msvcp140_1 msvcp140_2 msvcp140_atomic_wait vcruntime140 vcruntime140_1 concrt140
    vcomp vcomp90 vcomp100 vcomp110 vcomp120 vcomp140 msvcm80 msvcm90 atl80 atl90 atl100 atl110
    d3dx9_{24..43} d3dx10_{33..43} d3dx11_42 d3dx11_43 d3dcompiler_{33..43} d3dcompiler_46 d3dcompiler_47
    xinput1_1 xinput1_2 xinput1_3 xaudio2_{0..7} x3daudio1_{0..7} xapofx1_{1..5}
    xactengine2_0 xactengine2_4 xactengine2_7 xactengine2_9 xactengine3_{0..7}
  )
  list=${runtimes[*]}
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;${list// /,}=n"
fi
exec "$WINELOADER" "$@"
