#!/usr/bin/env bash
# The 32-bit Windows DLLs that let Debian's wine64 run i686 programs in its WoW64 mode, for the
# installed Wine: Debian's libwine:i386 of exactly the installed libwine:amd64's version, fetched
# with an apt state of its own (the system's apt keeps no i386 architecture and installs nothing),
# unpacked, and completed as libwine's own install would: zlib1.dll made from MinGW's, and the
# link to the 64-bit unix libraries that ws2_32 and opengl32 need. Prints the folder for
# WINEDLLPATH: Wine looks there for i386-windows/NAME.dll and the unix side beside it,
# x86_64-unix/NAME.so (with the DLL folder itself in WINEDLLPATH, a 32-bit DLL loads from the
# prefix's copy and finds no unix side: OpenGL fails).
#     export WINEDLLPATH=$(scripts/lib/wine-i386.sh)     # fetched once, then from the cache
#     scripts/lib/wine-i386.sh --cached                  # the folder, or nothing when not fetched
# Cached in ~/.cache/vantor2/wine-i386/<version> (VANTOR_WINE_I386_CACHE moves the cache).
set -euo pipefail
cache=${VANTOR_WINE_I386_CACHE:-$HOME/.cache/vantor2/wine-i386}
version=$(dpkg-query -W -f='${Version}' libwine:amd64 2>/dev/null || true)
[[ -n $version ]] || { echo "wine-i386: libwine:amd64 is not installed (install wine64)" >&2; exit 1; }
folder=$cache/$version

if [[ -f $folder/i386-windows/ntdll.dll ]]; then
  echo "$folder"
  exit 0
fi
[[ ${1:-} != --cached ]] || exit 0

echo "wine-i386: fetching libwine:i386 $version (about 95 MB, once)" >&2
mkdir -p "$cache"
# Built in a folder of its own and moved into place when complete, so a half-made cache is never
# used, and two runs at once each finish with a whole one.
work=$(mktemp -d "$cache/.fetch-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/state/lists/partial" "$work/cache/archives/partial"
: >"$work/status"
# The system's sources and keys, with a state, cache and architecture of its own; apt's download
# user is whoever runs this, since the private folders are not readable by apt's own one.
apt=(apt-get -q -o "Dir::State=$work/state" -o "Dir::Cache=$work/cache" -o "Dir::State::status=$work/status"
  -o APT::Architecture=i386 -o APT::Architectures::=i386 -o "APT::Sandbox::User=$(id -un)")
"${apt[@]}" update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
(cd "$work" && "${apt[@]}" download "libwine:i386=$version") >>"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; echo "wine-i386: libwine:i386 $version could not be fetched" >&2; exit 1; }
dpkg-deb -x "$work"/libwine_*_i386.deb "$work/unpacked"
mkdir -p "$work/$version"
mv "$work/unpacked/usr/lib/i386-linux-gnu/wine/i386-windows" "$work/$version/i386-windows"
# As libwine's install script makes it: MinGW's DLL with Wine's builtin mark in its DOS stub.
zlib=/usr/i686-w64-mingw32/lib/zlib1.dll
[[ -f $zlib ]] || { echo "wine-i386: $zlib is missing (install libz-mingw-w64)" >&2; exit 1; }
{
  head -c 64 "$zlib"
  printf 'Wine builtin DLL'
  head -c 16 /dev/zero
  tail -c +97 "$zlib"
} >"$work/$version/i386-windows/zlib1.dll"
# The 32-bit DLLs load their unix side from beside their folder, which is the 64-bit one here.
ln -s /usr/lib/x86_64-linux-gnu/wine/x86_64-unix "$work/$version/x86_64-unix"
[[ -f $work/$version/i386-windows/ntdll.dll ]] || { echo "wine-i386: no ntdll.dll in libwine:i386 $version" >&2; exit 1; }
# A rename, which fails on a folder already there: one another run has just moved into place.
mv -T "$work/$version" "$folder" 2>/dev/null || [[ -f $folder/i386-windows/ntdll.dll ]]
echo "$folder"
