#!/usr/bin/env bash
# Cross-builds the Windows player, tools, example plug-ins, tests and the dispatch benchmark for
# one architecture into build-windows/<arch>/, after what it needs: the MinGW and Wine packages
# (scripts/lib/packages-windows.txt), the libraries (scripts/lib/windows-deps.sh, cached) and the Linux
# build's vantor2-demo, which builds the example's demo file.
#     scripts/phases/build-windows.sh x86_64|i686 [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
arch=${1:?usage: build-windows.sh x86_64|i686 [TARGET...]}
shift
"$root/scripts/setup.sh"
"$root/scripts/setup.sh" "$root/scripts/lib/packages-windows.txt"
source "$root/scripts/lib/compiler-cache.sh"
deps=$("$root/scripts/lib/windows-deps.sh" "$arch")
"$root/scripts/build.sh" vantor2-demo >/dev/null
build=$root/build-windows/$arch
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-$arch.cmake" \
  -DVANTOR_WINDOWS_DEPS="$deps" -DVANTOR_HOST_DEMO_TOOL="$root/build/vantor2-demo" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/lib/wine-run.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${compiler_cache_args[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
