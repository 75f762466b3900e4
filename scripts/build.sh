#!/usr/bin/env bash
# Installs what is missing and builds into build/ (Release with debug info): everything, or only
# the targets named.
#     scripts/build.sh                              every program, plug-in, test and benchmark
#     scripts/build.sh vantor2-player example_demo  the player and the example demo's folder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler_cache_args[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"
