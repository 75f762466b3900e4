#!/usr/bin/env bash
# Builds everything and runs every test, under a virtual X server when no display is present.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build"
"$root/scripts/with-display.sh" ctest --output-on-failure --parallel "$(nproc)"
