#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/lib/packages.txt (or the list given, such as
# scripts/lib/packages-windows.txt) that are not installed yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

list=${1:-$here/lib/packages.txt}
mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$list")
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
# On a busy machine (another install, unattended upgrades, CI) apt's locks may be held for a
# while: apt-get waits up to this long for the dpkg lock, and the update is tried again while
# the package lists' lock, which that option does not cover, stays held.
lock_wait=900
apt=("${sudo[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_wait")
echo "setup: installing ${missing[*]}"
deadline=$((SECONDS + lock_wait))
until output=$("${apt[@]}" update -qq 2>&1); do
  if [[ "$output" != *"Could not get lock"* || $SECONDS -ge $deadline ]]; then
    echo "$output" >&2
    exit 100
  fi
  sleep 5
done
[[ -z "$output" ]] || echo "$output"
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
