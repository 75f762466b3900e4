#!/usr/bin/env bash
# Installs what is missing and builds into build/ (Release with debug info): everything, or only
# the targets named.
#     scripts/build.sh                              the player, the tools and the example demo
#                                                   first (target tools), then every test and benchmark
#     scripts/build.sh tools                        only the player, the tools and the example demo
#     scripts/build.sh vantor2-player example_demo  the player and the example demo's folder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
source "$root/scripts/lib/compiler-cache.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler_cache_args[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# With no target the programs come first, so that they can be used while the tests build.
[[ $# -gt 0 ]] || cmake --build "$root/build" --parallel "$(nproc)" --target tools
cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"
