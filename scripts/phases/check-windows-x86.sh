#!/usr/bin/env bash
# Checks the x86 (32-bit) Windows plug-ins without running them (so it holds also where no
# 32-bit code runs, and it sees a wrong calling convention that a run may survive): each DLL exports its functions under their undecorated names only ("ExecuteDLL", never
# "_ExecuteDLL@4"), and each export pops its one argument on return (`ret $0x4`), as the stdcall
# convention wants. The player's side is checked by its build: src/plugins/plugin.cpp asserts
# that its function pointer type is the stdcall one.
#     scripts/phases/check-windows-x86.sh build-windows/i686
set -euo pipefail
build=${1:?usage: check-windows-x86.sh BUILD_FOLDER}
objdump=i686-w64-mingw32-objdump
all="InitDLL AssignController setTimeDLL getBlockInfo ExecuteDLL FreeDLL"
failures=0
fail() { echo "check-windows-x86: $*" >&2; failures=$((failures + 1)); }

# check DLL EXPECTED-EXPORTS...
check() {
  local dll=$1; shift
  local expected="$*" image_base names
  [[ -f $dll ]] || { fail "$dll is missing"; return; }
  image_base=$($objdump -p "$dll" | awk '/^ImageBase/ { print $2 }')
  # The export table: "[ordinal] +base[ n] <rva> Export RVA" lines name each export.
  names=$($objdump -p "$dll" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^[ \t]*\[/ { print $NF } on && /^$/ { on = 0 }' | sort | xargs)
  [[ $names == $(tr ' ' '\n' <<<"$expected" | sort | xargs) ]] || fail "$dll exports '$names', expected '$expected'"
  [[ $names != *@* ]] || fail "$dll exports decorated names: '$names'"
  [[ -n $names ]] || fail "$dll exports nothing"
  local name rva address ret
  for name in $expected; do
    # The export address of the name, from the address table joined with the name table.
    rva=$($objdump -p "$dll" | awk -v n="$name" '
      /^Export Address Table/ { table = 1; next }
      table && /^[ \t]*\[[ \t]*[0-9]+\] \+base\[/ { gsub(/[][+]/, " "); rvas[$1] = $4 }
      /^\[Ordinal\/Name Pointer\] Table/ { table = 0; names = 1; next }
      names && /^[ \t]*\[/ { gsub(/[][]/, " "); if ($NF == n) print rvas[$1] }
      names && /^$/ { names = 0 }')
    [[ -n $rva ]] || { fail "$dll: no address for $name"; continue; }
    address=$(printf '0x%x' $((0x$image_base + 0x$rva)))
    ret=$($objdump -d --start-address="$address" --stop-address=$(printf '0x%x' $((address + 0x800))) "$dll" |
      grep -m1 -E '\sret[lw]?\b' || true)
    # DescribeDLL takes nothing, so it pops nothing: a plain ret.
    if [[ $name == DescribeDLL ]]; then
      [[ $ret =~ ret[lw]?[[:space:]]*$ ]] || fail "$dll: $name returns with '${ret##*	}', expected a plain ret (stdcall, no argument)"
      continue
    fi
    [[ $ret =~ ret[lw]?[[:space:]]+\$0x4 ]] || fail "$dll: $name returns with '${ret##*	}', expected ret \$0x4 (stdcall)"
  done
}

check "$build/test-plugins/recorder.dll" $all
check "$build/test-plugins/execute_only.dll" ExecuteDLL
for dll in "$build"/example-demo/plugins/*.dll; do
  case $(basename "$dll") in
    probe.dll) check "$dll" $all ;;
    *) check "$dll" $($objdump -p "$dll" | awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && /^[ \t]*\[/ { print $NF } on && /^$/ { on = 0 }') ;;
  esac
done
[[ -f $build/vantor2-player.exe ]] || fail "$build/vantor2-player.exe is missing"
if [[ $failures -gt 0 ]]; then
  echo "check-windows-x86: $failures problems" >&2
  exit 1
fi
echo "check-windows-x86: every x86 plug-in export is undecorated and pops its argument (stdcall)"
