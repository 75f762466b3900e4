# Sourced by the scripts that run Windows programs: makes the Wine prefix when it is missing
# (VANTOR_WINEPREFIX, by default build-windows/wine-prefix under the clone), one that runs 32-bit
# programs too (Wine's WoW64 mode, with the 32-bit DLLs of scripts/lib/wine-i386.sh in
# WINEDLLPATH), sets it up for tests and starts one wineserver for the whole session, ended by the
# caller's exit trap (wine_session_end). Needs an X display (DISPLAY) for the prefix's first start.
#
# wine_session_start then runs a 32-bit program of ours that must print its line, and sets
# VANTOR_WOW64=1 when it did; otherwise VANTOR_WOW64=0, after a loud message (a kernel without
# 32-bit code runs no 32-bit program, and says nothing about it: the program's status is 0).
#
# For tests of what follows on such a machine: VANTOR_TEST_NO_32BIT=1 runs no probe and takes
# what such a kernel gives for its result, status 0 and nothing printed.
wine_session_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export VANTOR_WINEPREFIX=${VANTOR_WINEPREFIX:-$wine_session_root/build-windows/wine-prefix}
export WINEPREFIX=$VANTOR_WINEPREFIX WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_session_start() {
  WINEDLLPATH=$("$wine_session_root/scripts/lib/wine-i386.sh")
  export WINEDLLPATH
  if [[ ! -f $WINEPREFIX/.vantor2-wow64-ready ]]; then
    # A prefix made without the 32-bit DLLs has no syswow64 and is made again.
    [[ ! -f $WINEPREFIX/.vantor2-ready ]] || rm -rf "$WINEPREFIX"
    echo "wine: making the prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wine64 wineboot -u </dev/null >/dev/null 2>&1
    # Without a window manager every closing window would wait 2 s for one.
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$WINEPREFIX/.vantor2-ready" "$WINEPREFIX/.vantor2-wow64-ready"
  fi
  # One server for every program of the session, and the prefix's own processes (services,
  # explorer) started once from here, all with their streams closed: started by a test program,
  # they would inherit its output pipe and keep it open after the program ends.
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
  /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
  wine_session_probe_wow64
}

wine_session_probe_wow64() {
  local probe=$WINEPREFIX/wow64-probe.exe said=
  if [[ ${VANTOR_TEST_NO_32BIT:-0} == 1 ]]; then
    said=
  elif i686-w64-mingw32-gcc -O2 -o "$probe" "$wine_session_root/scripts/lib/wow64-probe.c" 2>/dev/null; then
    said=$(/usr/lib/wine/wine64 "$probe" </dev/null 2>/dev/null || true)
  fi
  wine_session_wow64_verdict "$said"
}

# wine_session_wow64_verdict SAID: VANTOR_WOW64 from what the probe printed. Only its own line
# counts, whatever its status was; anything else, nothing included, is a loud message and 0.
wine_session_wow64_verdict() {
  local said=${1//$'\r'/}
  export VANTOR_WOW64=0
  if [[ $said == "wow64-probe: 32-bit code runs" ]]; then
    VANTOR_WOW64=1
    return
  fi
  echo "wine: ******************************************************************" >&2
  echo "wine: 32-BIT WINDOWS PROGRAMS DO NOT RUN ON THIS MACHINE: the probe said '${said:-nothing}'" >&2
  echo "wine: instead of 'wow64-probe: 32-bit code runs' (a kernel without 32-bit code, or no" >&2
  echo "wine: 32-bit DLLs in ${WINEDLLPATH:-WINEDLLPATH}); the 32-bit builds are not run." >&2
  echo "wine: ******************************************************************" >&2
}

wine_session_end() { /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; }
