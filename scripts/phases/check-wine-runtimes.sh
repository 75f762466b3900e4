#!/usr/bin/env bash
# Shows that VANTOR_WINE_NO_RUNTIMES=1 of scripts/lib/wine-run.sh bites: a tiny program that
# imports xinput1_3.dll (DirectX's redistributable, which a clean Windows lacks and Wine brings)
# runs under Wine as it is, fails to start with the option, and runs with the option again once
# it brings its own xinput1_3.dll, as it would on Windows. Run inside a Wine session
# (scripts/lib/wine-session.sh); ARCH is x86_64 or i686.
#     scripts/phases/check-wine-runtimes.sh x86_64
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=${1:?usage: check-wine-runtimes.sh x86_64|i686}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bare" "$work/own"
cat >"$work/imports.c" <<'C'
#include <stdio.h>
#include <windows.h>
#include <xinput.h>
int main(void) {
    XINPUT_STATE state;
    printf("xinput answered %lu\n", (unsigned long)XInputGetState(0, &state));
    return 0;
}
C
cat >"$work/own.c" <<'C'
#include <windows.h>
__declspec(dllexport) DWORD WINAPI XInputGetState(DWORD user, void* state) { (void)user; (void)state; return 4242; }
C
"$arch-w64-mingw32-gcc" -O2 -o "$work/bare/imports.exe" "$work/imports.c" -lxinput1_3
cp "$work/bare/imports.exe" "$work/own/"
"$arch-w64-mingw32-gcc" -O2 -shared -Wl,--kill-at -o "$work/own/xinput1_3.dll" "$work/own.c"

failures=0
# expect WHAT FOLDER NO_RUNTIMES PATTERN: the program's output matches PATTERN ('' = none at all).
expect() {
  local said status=0
  said=$(cd "$work/$2" && VANTOR_WINE_NO_RUNTIMES=$3 "$root/scripts/lib/wine-run.sh" imports.exe 2>/dev/null </dev/null) || status=$?
  said=${said//$'\r'/}
  if [[ -n $4 && $status -eq 0 && $said =~ $4 ]] || [[ -z $4 && $status -ne 0 && -z $said ]]; then
    echo "check-wine-runtimes ($arch): $1: as expected (status $status${said:+, '$said'})"
  else
    echo "check-wine-runtimes ($arch): $1: FAILED: status $status, said '${said}'" >&2
    failures=$((failures + 1))
  fi
}
expect "Wine's own xinput1_3 serves it" bare 0 '^xinput answered [0-9]+$'
expect "without Wine's runtimes it does not start" bare 1 ''
expect "its own xinput1_3.dll beside it still loads" own 1 '^xinput answered 4242$'
[[ $failures -eq 0 ]]
