#!/usr/bin/env bash
# Builds everything and runs every benchmark; extra arguments go to each benchmark binary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
for bench in "$root"/build/bench/*_bench; do
  "$bench" "$@"
done
