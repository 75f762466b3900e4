#!/usr/bin/env bash
# Builds the Debian package into build-deb/: vantor2-player_<version>_<arch>.deb, made by CPack
# from the install rules with /usr as the prefix, stripped, with its dependencies computed from
# the binaries by dpkg-shlibdeps. Compiler and linker flags are Debian's (dpkg-buildflags:
# hardening, optimisation). Prints the package's control fields and files, then lintian's verdict.
# With --windows, the full package: it first builds the Windows players and example plug-ins of
# both architectures (scripts/phases/build-windows.sh), which the package then carries as the
# release kits of vantor2-release; without it, that tool makes Linux releases only.
#     scripts/package.sh [--windows]
#     apt-get install ./build-deb/vantor2-player_*_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-deb"
"$root/scripts/setup.sh"

windows_kits=
case ${1:-} in
  --windows)
    for arch in x86_64 i686; do
      "$root/scripts/phases/build-windows.sh" "$arch" vantor2-player example_plugins
    done
    windows_kits=$root/build-windows ;;
  "") ;;
  *) echo "usage: scripts/package.sh [--windows]" >&2; exit 2 ;;
esac

# Every hardening flag Debian knows (binding at start-up as well), given on each run so that a
# change reaches an existing build folder; dpkg-buildflags maps the source folder to "." in debug
# paths when run from there. The preprocessor flags have no CMake variable of their own.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_DEB_PACKAGE=ON \
      -DVANTOR_BUILD_TESTS=OFF -DVANTOR_BUILD_BENCH=OFF \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
      -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
      -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
      -DVANTOR_RELEASE_WINDOWS_KITS="$windows_kits" >/dev/null
# Only what the package installs: CPack's install step builds nothing more.
cmake --build "$build" --parallel "$(nproc)" --target vantor_installed_files vantor_debian_changelog
rm -f "$build"/vantor2-player_*.deb
(cd "$build" && cpack -G DEB)

deb=$(ls "$build"/vantor2-player_*.deb)
echo "package: $deb"
dpkg-deb -f "$deb"
dpkg-deb -c "$deb"
# lintian fails the script on any error it finds; its warnings are printed.
lintian --info "$deb"
