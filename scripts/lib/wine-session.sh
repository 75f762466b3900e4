# Sourced by the scripts that run Windows programs: makes the Wine prefix when it is missing
# (VANTOR_WINEPREFIX, by default build-windows/wine-prefix under the clone), sets it up for tests
# and starts one wineserver for the whole session, ended by the caller's exit trap
# (wine_session_end). Needs an X display (DISPLAY) for the prefix's first start.
wine_session_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export VANTOR_WINEPREFIX=${VANTOR_WINEPREFIX:-$wine_session_root/build-windows/wine-prefix}
export WINEPREFIX=$VANTOR_WINEPREFIX WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_session_start() {
  if [[ ! -f $WINEPREFIX/.vantor2-ready ]]; then
    echo "wine: making the prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wine64 wineboot -u </dev/null >/dev/null 2>&1
    # Without a window manager every closing window would wait 2 s for one.
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$WINEPREFIX/.vantor2-ready"
  fi
  # One server for every program of the session, and the prefix's own processes (services,
  # explorer) started once from here, all with their streams closed: started by a test program,
  # they would inherit its output pipe and keep it open after the program ends.
  /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
  /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
}

wine_session_end() { /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; }
