#!/usr/bin/env bash
# The Windows phase on a machine whose kernel runs no 32-bit code, without Wine or a display: the
# probe's verdict, and the phase's dry run. A 32-bit program that ends with status 0 and prints
# nothing (what such a kernel gives) must never count as 32-bit code running; the phase must then
# still build the x86 build and check its exports, run nothing of it, say so loudly, and pass.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# The verdict on what the probe printed: "expected VANTOR_WOW64|printed".
cases=(
  "1|wow64-probe: 32-bit code runs"
  "1|wow64-probe: 32-bit code runs"$'\r'
  "0|"
  "0|wow64-probe: 64-bit code runs"
  "0|wine: could not load kernel32.dll"
  "0|wow64-probe: 32-bit code runs"$'\n'"and more"
)
for case in "${cases[@]}"; do
  expected=${case%%|*} printed=${case#*|}
  loud=$( (source "$root/scripts/lib/wine-session.sh" && wine_session_wow64_verdict "$printed" && echo "VANTOR_WOW64=$VANTOR_WOW64" >&2) 2>&1)
  [[ $loud == *"VANTOR_WOW64=$expected" ]] || fail "the probe printed '${printed//$'\n'/\\n}': expected VANTOR_WOW64=$expected, got: $loud"
  if [[ $expected == 0 ]]; then
    [[ $loud == *"32-BIT WINDOWS PROGRAMS DO NOT RUN ON THIS MACHINE"* ]] || fail "no loud message for '${printed//$'\n'/\\n}'"
  else
    [[ $loud != *"DO NOT RUN"* ]] || fail "a loud message although 32-bit code runs: $loud"
  fi
done

# The whole phase, each step said instead of run.
said=$(VANTOR_TEST_NO_32BIT=1 "$root/scripts/phases/test-windows.sh" --dry-run 2>&1)
status=$?
[[ $status == 0 ]] || fail "the dry run ended with status $status: $said"
steps=$(grep '^test-windows: step: ' <<<"$said" | sed 's/^test-windows: step: //')
for wanted in "scripts/phases/build-windows.sh i686" "scripts/phases/check-windows-x86.sh build-windows/i686" \
  "scripts/phases/build-windows.sh x86_64" "under_wine x86_64" "compare windows"; do
  grep -qxF "$wanted" <<<"$steps" || fail "no step '$wanted' among: $steps"
done
# Of the x86 build, its build and the check of its exports alone.
ran=$(grep -v -e '^scripts/phases/build-windows.sh i686$' -e '^scripts/phases/check-windows-x86.sh build-windows/i686$' \
  -e ' -DVANTOR_WINDOWS_X86_BUILD_DIR=' -e ' windows_x86_player_e2e_test$' -e '^scripts/lib/windows-deps.sh i686$' <<<"$steps" |
  grep -e i686 -e windows-x86 || true)
[[ -z $ran ]] || fail "steps that run the x86 build where it cannot run: $ran"
[[ $said == *"32-BIT WINDOWS PROGRAMS DO NOT RUN ON THIS MACHINE"* ]] || fail "the probe's loud message is missing: $said"
[[ $said == *"THE X86 BUILD WAS NOT RUN"* ]] || fail "the phase's loud message is missing: $said"

[[ $failures == 0 ]] && echo "windows_phase_test: passed" || exit 1
