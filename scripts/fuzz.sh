#!/usr/bin/env bash
# Fuzzes the readers of what authors write (tests/fuzz/): every target named, or all of them, for
# SECONDS in all (default 60), shared equally by the targets, each on JOBS cores (default 1).
#
#     scripts/fuzz.sh 60                          all eleven targets, 5 s each, one core
#     scripts/fuzz.sh 3600 --jobs 6 controllers   a campaign: one target for an hour on six cores
#     scripts/fuzz.sh 60 --built                  the fuzzers are built already (scripts/phases/test-sanitized.sh --build-only)
#
# The targets: demo_file (the player's demo file reader, and unbuild and build), demo_source
# (demo.toml as typed), controllers (data/controllers.txt through the SDK's library, in C) and
# shader_line (the shader plug-in's script lines, iChannel comments and driver log lines),
# binary_header (a library's or program's ELF or PE header, as the module loader reads it),
# plugin_description (a plug-in's DescribeDLL text, and a line's arguments held against it),
# player_ini (player.ini, read and written back), sync_files (a sync editor's project or .track
# file, and the project written back), sync_link (what a sync editor sends the preview, in pieces
# of every size), release_archive (a release's zip or tar.gz, unpacked as the release check does)
# and shader_text (a shader file with the files it includes, from a file set in memory).
#
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-asan/, the folder the sanitizer tests use (scripts/lib/configure-sanitized.sh), and runs
# each from the seeds in tests/fuzz/<target>/ with the dictionary tests/fuzz/<target>.dict. New
# inputs go to build-asan/corpus/<target>/, so the repository's corpora change only by hand
# (minimise a campaign's finds with the fuzzer's -merge=1 before adding any). A crash, leak, hang
# (10 s), memory use over 2 GB or failed check leaves its input in build-asan/artifacts/<target>/
# and fails the script: add that file to tests/fuzz/<target>/ with a name that says what it
# found, fix the fault, and write a test for it. Each target's log is
# build-asan/fuzz-logs/<target>/ (one file per job); the last lines printed are the figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all_targets=(demo_file demo_source controllers shader_line binary_header plugin_description player_ini
             sync_files sync_link release_archive shader_text)

seconds=
jobs=1
built=false
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --built) built=true ;;
    --jobs|-j) jobs=${2:?--jobs needs a number}; shift ;;
    --jobs=*|-jobs=*|-workers=*) jobs=${1#*=} ;;
    all) targets=("${all_targets[@]}") ;;
    [0-9]*) seconds=$1 ;;
    *)
      if [[ " ${all_targets[*]} " != *" $1 "* ]]; then
        echo "fuzz: expected a number of seconds, --built, --jobs N or a target (${all_targets[*]} or all), found '$1'" >&2
        exit 2
      fi
      targets+=("$1") ;;
  esac
  shift
done
seconds=${seconds:-60}
[[ ${#targets[@]} -gt 0 ]] || targets=("${all_targets[@]}")
if ! [[ "$seconds" =~ ^[0-9]+$ && "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: expected whole numbers of seconds and jobs, found '$seconds' and '$jobs'" >&2
  exit 2
fi
each=$((seconds / ${#targets[@]}))
[[ $each -ge 1 ]] || each=1

build="$root/build-asan"
if ! $built; then
  "$root/scripts/setup.sh"
  build=$("$root/scripts/lib/configure-sanitized.sh")
  source "$root/scripts/lib/compiler-cache.sh"
  cmake --build "$build" --target fuzzers --parallel "$(nproc)"
fi

# The longest input of each target: demo files, controller files and archives of a real demo's
# size; a TOML text, a sync project and a shader with its includes need less to reach every state
# of their readers, a shader's lines and the sync link's messages less still.
max_len() {
  case "$1" in
    demo_file|controllers|binary_header|release_archive) echo 65536 ;;
    demo_source|sync_files|shader_text) echo 16384 ;;
    shader_line|plugin_description|player_ini|sync_link) echo 8192 ;;
  esac
}

# A figure of libFuzzer's final statistics, summed over the jobs' logs.
stat_sum() {
  local name=$1
  shift
  awk -v name="stat::$name:" '$1 == name { sum += $2 } END { print sum + 0 }' "$@"
}

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  logs="$build/fuzz-logs/$target"
  mkdir -p "$corpus" "$artifacts"
  rm -rf "$logs"
  mkdir -p "$logs"
  echo "fuzz: $target for ${each}s on $jobs core(s) (progress in build-asan/fuzz-logs/$target/)"
  # An input that takes many times the average (a demo file of a thousand variables) is mutated
  # less often, so a long campaign's rate does not fall to that of its slowest inputs.
  args=(-max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")"
        -entropic_scale_per_exec_time=1
        -dict="$root/tests/fuzz/$target.dict" -artifact_prefix="$artifacts/" -print_final_stats=1)
  set +e
  if [[ $jobs -gt 1 ]]; then
    # Each job writes fuzz-N.log in the folder it starts in, and reloads what the others add to
    # the shared corpus.
    (cd "$logs" && UBSAN_OPTIONS=print_stacktrace=1 "$build/tests/fuzz/${target}_fuzzer" "${args[@]}" \
      -jobs="$jobs" -workers="$jobs" "$corpus" "$root/tests/fuzz/$target" >"$logs/main.log" 2>&1)
  else
    UBSAN_OPTIONS=print_stacktrace=1 "$build/tests/fuzz/${target}_fuzzer" "${args[@]}" \
      "$corpus" "$root/tests/fuzz/$target" >"$logs/fuzz-0.log" 2>&1
  fi
  run_status=$?
  set -e
  job_logs=("$logs"/fuzz-*.log)
  # A finding: libFuzzer's or a sanitizer's report in any job, or a job that failed.
  if grep -l -e '^==[0-9]*== *ERROR' -e '^SUMMARY: ' -e 'check failed' "${job_logs[@]}" >/dev/null 2>&1; then
    run_status=${run_status/#0/1}
  fi
  if [[ $run_status -ne 0 ]]; then
    # Everything but the progress lines: the start, the finding with its stack.
    sed -e '/^###### Recommended dictionary/,/^###### End of recommended dictionary/d' -e '/^#[0-9]/d' \
      "${job_logs[@]}" | tail -n 80
    echo "fuzz: $target FOUND something (exit $run_status); its input is in build-asan/artifacts/$target/"
    status=$run_status
  fi
  runs=$(stat_sum number_of_executed_units "${job_logs[@]}")
  rate=$(stat_sum average_exec_per_sec "${job_logs[@]}")
  echo "fuzz: $target: $runs inputs in ${each}s on $jobs core(s), $rate exec/s, corpus $(ls "$corpus" | wc -l) + $(ls "$root/tests/fuzz/$target" | wc -l) seeds"
done
exit "$status"
