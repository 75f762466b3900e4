#!/usr/bin/env bash
# Builds everything and runs every benchmark (under a virtual X server when no display is
# present), five times each; prints Google Benchmark's tables, then the figures beside their
# goals. Extra arguments go to the benchmark binary, e.g. --benchmark_filter=Dispatch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "$root/scripts/lib/with-display.sh" "$root/build/bench/vantor2-bench" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
